#include "solvers/Problems.h"

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "instance_io/QViLReader.h"
#include "solvers/RunSolver.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

std::vector<double> numbers(const std::vector<std::string>& texts) {
  std::vector<double> values;
  values.reserve(texts.size());
  for (const std::string& text : texts) values.push_back(qv_strtod(text.c_str(), nullptr));
  return values;
}

}  // namespace

SolverRun run(const std::string& solver, const std::string& qvilText, const std::string& qvolText) {
  QViLReader reader;
  QVInstance* instance = reader.readQViL(qvilText);
  SolverRun outcome;
  outcome.output = outputOf([&] {
    try {
      outcome.document = runSolver(solver, qvolText, instance);
    } catch (const ErrorClass& error) {
      outcome.document = error.message;
    }
  });
  return outcome;
}

std::string solve(const std::string& solver, const std::string& qvilText,
                  const std::string& qvolText) {
  return run(solver, qvilText, qvolText).document;
}

std::string qvol(const std::string& solverOptions, const std::string& initialValues) {
  std::string text = "<qvol xmlns=\"urn:quorvane:qv\"><optimization>";
  if (!initialValues.empty()) text += "<variables>" + initialValues + "</variables>";
  if (!solverOptions.empty()) text += solverOptions;
  return text + "</optimization></qvol>";
}

Reported reported(const std::string& document) {
  const XmlDocument result(document);
  EXPECT_TRUE(result.wellFormed()) << document;
  Reported solution;
  solution.generalStatus = result.text("//general/generalStatus/@type");
  solution.generalMessage = result.text("//general/message");
  solution.type = result.text("//solution/status/@type");
  solution.description = result.text("//solution/status/@description");
  solution.values = numbers(result.texts("//variables/values/var"));
  const std::vector<double> objective = numbers(result.texts("//objectives/values/obj"));
  solution.objective = objective.empty() ? QVNaN() : objective.front();
  solution.duals = numbers(result.texts("//dualValues/con"));
  solution.reducedCosts = numbers(result.texts("//variables/other/var"));
  return solution;
}

}  // namespace qv::test
