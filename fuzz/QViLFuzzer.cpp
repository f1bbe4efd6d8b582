// Reads arbitrary bytes as a QViL document, then prints, evaluates and writes what was accepted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/ErrorClass.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "instance_io/QViLWriter.h"

namespace {

/// A few valid bytes can stand for gigabytes, which the fuzzer would report as a fault.
bool hasLargeMult(const std::string& text) {
  for (auto at = text.find("mult"); at != std::string::npos; at = text.find("mult", at + 1)) {
    const auto digits = text.find_first_of("0123456789", at);
    if (digits != std::string::npos && std::strtod(&text[digits], nullptr) > 200) return true;
  }
  return false;
}

/// Values, then all derivatives at one point, then first derivatives at a second one.
void evaluate(qv::QVInstance& instance) {
  const std::vector<double> x(instance.getVariableNumber(), 0.5);
  const std::vector<double> y(instance.getVariableNumber(), -1.5);
  const std::vector<double> objLambda(instance.getObjectiveNumber(), 1);
  const std::vector<double> conLambda(instance.getConstraintNumber(), 1);
  try {
    instance.calculateAllObjectiveFunctionValues(x, true);
    instance.calculateAllConstraintFunctionValues(x, true);
    instance.calculateLagrangianHessian(x, objLambda, conLambda, true, 2);
    instance.calculateAllConstraintFunctionGradients(y, objLambda, conLambda, true, 1);
    instance.calculateAllObjectiveFunctionGradients(y, objLambda, conLambda, false, 1);
  } catch (const qv::ErrorClass&) {
    // Some operators have no derivatives.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::cout.setstate(std::ios::failbit);  // silences the trace lines
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (hasLargeMult(text)) return 0;

  qv::QViLReader reader;
  qv::QVInstance* instance = nullptr;
  try {
    instance = reader.readQViL(text);
  } catch (const qv::ErrorClass&) {
    return 0;
  }
  try {
    instance->printModel();
  } catch (const qv::ErrorClass&) {
    // A tree that cannot be written in infix, such as one with allDiff.
  }
  evaluate(*instance);

  // What the writer makes of an accepted document is accepted too. It may differ from the
  // document where the writer mends a text (bytes that are not UTF-8), but once written and read
  // it has settled.
  const qv::QViLWriter writer{.writeBase64 = size % 2 == 0};
  qv::QViLReader second;
  qv::QVInstance* written = second.readQViL(writer.writeQViL(instance));
  qv::QViLReader third;
  if (!third.readQViL(writer.writeQViL(written))->IsEqual(*written)) std::abort();
  return 0;
}
