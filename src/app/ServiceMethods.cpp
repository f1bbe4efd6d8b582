#include "app/ServiceMethods.h"

#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "agent/QVSolverAgent.h"
#include "app/ChildProcess.h"
#include "app/CurrentInstance.h"
#include "app/Delivery.h"
#include "app/OptionRecord.h"
#include "common/ErrorClass.h"
#include "common/Interruption.h"
#include "common/Settings.h"
#include "common/XmlWriter.h"
#include "instance_io/QViLWriter.h"
#include "option/QVOption.h"
#include "option_io/QVoLWriter.h"
#include "result/ErrorResult.h"
#include "solvers/RunSolver.h"

namespace qv {
namespace {

template <class Method>
void reportingFailures(Browser browser, Method method) {
  try {
    method(*qvoptions);
  } catch (...) {
    deliverFailure(browser);
  }
}

bool isGiven(const std::string& value) { return !unquoted(value).empty(); }

std::shared_ptr<QVInstance> convertedInstance(const qvOptionsStruc& record) {
  if (isGiven(record.nlFile)) return instanceFromNl(unquoted(record.nlFile));
  if (isGiven(record.mpsFile)) return instanceFromMps(unquoted(record.mpsFile));
  if (isGiven(record.gamsControlFile)) {
    throw ErrorClass("a Gams Control specified locally but GAMSIP not present");
  }
  throw ErrorClass(
      "Error: no qvil, GAMS dat, AMPL nl, or mps file given for a local solve --- \n"
      " information in the qvol file is ignored for local solves.");
}

/// Converts the nl file in the solve's own process, where the AMPL library may end the process or
/// write past its arrays as a solver library may. The library has read the file once before (on the
/// command line before the method, in the shell when the file was named), so a failure here is
/// most likely the solver's; without a solver name, which one the instance picks is not known yet.
std::string solveNlFile(const qvOptionsStruc& record) {
  const std::string fileName = unquoted(record.nlFile);
  const std::string solverName = unquoted(record.solverName);
  const std::string library =
      solverName.empty() ? "AMPL or solver" : std::string(solverLibrary(solverName, nullptr));
  return runInChildProcess(library, [&] {
    const std::shared_ptr<QVInstance> instance = instanceFromNlHere(fileName);
    return runSolver(solverName, record.optionText, instance.get());
  });
}

std::string solveLocally(qvOptionsStruc& record, InstanceText instanceText) {
  const bool printing = record.printModel || !record.printRow.empty();
  if (record.instanceText.empty() && isGiven(record.nlFile) && !printing) {
    return solveNlFile(record);
  }
  std::shared_ptr<QVInstance> instance;
  if (record.instanceText.empty()) {
    instance = convertedInstance(record);
    if (printing) {
      record.instanceText = QViLWriter().writeQViL(instance.get());
    }
  }
  printAsRequested(record);
  if (!instance) instance = instanceFromQViL(record.instanceText);
  if (instanceText == InstanceText::release) std::string().swap(record.instanceText);
  const std::string solverName = unquoted(record.solverName);
  // A library that crashes, fails an assertion or ends the process takes only the child with it.
  return runInChildProcess(solverLibrary(solverName, instance.get()), [&] {
    return runSolver(solverName, record.optionText, instance.get());
  });
}

/// A service takes QViL only. False when there is no instance to send.
bool provideInstanceText(const qvOptionsStruc& record) {
  if (!record.instanceText.empty()) return true;
  if (isGiven(record.nlFile)) {
    getQViLFromNl();
  } else if (isGiven(record.mpsFile)) {
    getQViLFromMps();
  }
  return !record.instanceText.empty();
}

QVSolverAgent agentFor(const qvOptionsStruc& record) {
  if (!isGiven(record.serviceLocation)) throw ErrorClass("please specify service location (url)");
  // The exchange heeds only the Ctrl-C that comes while it lasts.
  throwIfInterrupted("before the remote call");
  return QVSolverAgent(unquoted(record.serviceLocation));
}

std::string emptyOptionDocument() {
  XmlWriter xml;
  xml.raw(kXmlDeclaration).raw(" ").open("qvol");
  xml.attribute("xmlns", settings::kNamespace)
      .attribute("xmlns:xs", settings::kXmlSchemaNamespace)
      .attribute("xmlns:xsi", settings::kXmlSchemaInstanceNamespace)
      .attribute("xsi:schemaLocation", schemaLocation("QVoL"));
  return xml.close().end("qvol").take();
}

std::string solveRemotely(const qvOptionsStruc& record) {
  if (!provideInstanceText(record) && isGiven(record.gamsControlFile)) getQViLFromGams();
  printAsRequested(record);
  return agentFor(record).solve(
      record.instanceText, record.optionText.empty() ? emptyOptionDocument() : record.optionText);
}

/// The user's option text, else a document that holds the job identifier if there is one.
std::string jobOptions(const qvOptionsStruc& record) {
  if (!record.optionText.empty()) return record.optionText;
  QVOption option;
  if (!record.jobID.empty()) option.setJobID(record.jobID);
  return QVoLWriter().writeQVoL(&option);
}

bool namesNoJob(const qvOptionsStruc& record) {
  return record.optionText.empty() && record.jobID.empty();
}

std::string optionsOfKnownJob(const qvOptionsStruc& record) {
  if (namesNoJob(record)) throw ErrorClass("there is no JobID");
  return jobOptions(record);
}

void askForJobID(qvOptionsStruc& record, QVhL& agent) {
  std::string answer = agent.getJobID(record.optionText);
  if (isResultDocument(answer)) throw ErrorClass(std::move(answer));
  record.jobID = std::move(answer);
}

}  // namespace

void solve(InstanceText instanceText) {
  reportingFailures(Browser::start, [instanceText](qvOptionsStruc& record) {
    const bool remote = isGiven(record.serviceLocation);
    deliverResult(remote ? solveRemotely(record) : solveLocally(record, instanceText),
                  Browser::start);
  });
}

void send() {
  reportingFailures(Browser::skip, [](qvOptionsStruc& record) {
    provideInstanceText(record);
    QVSolverAgent agent = agentFor(record);
    if (namesNoJob(record)) askForJobID(record, agent);
    const bool accepted = agent.send(record.instanceText, jobOptions(record));
    std::cout << "Result of send: " << (accepted ? 1 : 0) << '\n';
  });
}

void getJobID() {
  reportingFailures(Browser::skip, [](qvOptionsStruc& record) {
    QVSolverAgent agent = agentFor(record);
    askForJobID(record, agent);
    std::cout << record.jobID << '\n';
  });
}

void kill() {
  reportingFailures(Browser::skip, [](const qvOptionsStruc& record) {
    deliverProcessOutput(agentFor(record).kill(optionsOfKnownJob(record)));
  });
}

void retrieve() {
  reportingFailures(Browser::skip, [](const qvOptionsStruc& record) {
    deliverResult(agentFor(record).retrieve(optionsOfKnownJob(record)), Browser::start);
  });
}

void knock() {
  reportingFailures(Browser::skip, [](const qvOptionsStruc& record) {
    deliverProcessOutput(agentFor(record).knock(record.processInputText, jobOptions(record)));
  });
}

}  // namespace qv
