#include "app/CurrentInstance.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <utility>

#include "app/ChildProcess.h"
#include "common/ErrorClass.h"
#include "common/Interruption.h"
#include "common/Numbers.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "instance_io/QViLWriter.h"
#include "instance_io/QVmps2qvil.h"
#include "instance_io/QVnl2qvil.h"

namespace qv {
namespace {

constexpr std::string_view kNoInstance = "no instance defined; print command ignored\n";

/// The converter and its own copy of the problem are gone before a solver needs the memory.
template <class Converter>
std::shared_ptr<QVInstance> convert(const std::string& fileName) {
  Converter converter(fileName);
  converter.createQVInstance();
  return std::move(converter.instance);
}

std::shared_ptr<QVInstance> currentInstance(const qvOptionsStruc& record) {
  if (!record.instanceText.empty()) return instanceFromQViL(record.instanceText);
  if (!record.nlText.empty()) return instanceFromNl(unquoted(record.nlFile));
  return instanceFromMps(unquoted(record.mpsFile));
}

/// Like atoi, except that a number beyond int does not wrap around to a row that exists.
int rowNumber(const std::string& text) {
  return std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), -QVINT_MAX - 1, QVINT_MAX);
}

/// A listing can be long: Ctrl-C stops it between pieces, as it does the reading before it.
void printListing(std::string_view listing) {
  constexpr std::size_t kPiece = 1 << 16;
  for (std::size_t at = 0; at < listing.size(); at += kPiece) {
    throwIfInterrupted("while listing the instance");
    std::cout << listing.substr(at, kPiece);
  }
  std::cout << '\n';
}

[[noreturn]] void printAndThrow(const std::string& message) {
  std::cout << message << '\n';
  throw ErrorClass(message);
}

/// Runs the AMPL library in a process of its own, and returns what `work` made of the file there.
/// The library may end that process, write past its arrays when a damaged file misleads it, and
/// keep what it allocated for a read that it gave up: none of it reaches this process.
std::string inProcessOfItsOwn(const std::string& fileName,
                              const std::function<std::string()>& work) {
  try {
    return runInChildProcess("AMPL", work);
  } catch (const Interruption&) {
    throw;
  } catch (const ErrorClass& failure) {
    // The child's own failures name the file already; its death does not.
    if (!failure.message.starts_with("the AMPL library")) throw;
    throw ErrorClass("Could not read the nl file " + fileName + ": " + failure.message);
  }
}

/// The instance of the nl file as QViL, in which it comes out of the library's process.
std::string qvilFromNl(const std::string& fileName) {
  return inProcessOfItsOwn(
      fileName, [&] { return QViLWriter().writeQViL(convert<QVnl2qvil>(fileName).get()); });
}

void storeAsQViL(const std::function<std::string()>& conversion) {
  try {
    qvoptions->instanceText = conversion();
  } catch (const ErrorClass& error) {
    printAndThrow(error.message);
  }
}

}  // namespace

std::shared_ptr<QVInstance> instanceFromQViL(const std::string& text) {
  // The reader owns the instance, so the pointer keeps the reader alive.
  const auto reader = std::make_shared<QViLReader>();
  return {reader, reader->readQViL(text)};
}

std::shared_ptr<QVInstance> instanceFromNl(const std::string& fileName) {
  return instanceFromQViL(qvilFromNl(fileName));
}

std::shared_ptr<QVInstance> instanceFromNlHere(const std::string& fileName) {
  return convert<QVnl2qvil>(fileName);
}

std::shared_ptr<QVInstance> instanceFromMps(const std::string& fileName) {
  return convert<QVmps2qvil>(fileName);
}

void requireReadableNl(const std::string& fileName) {
  inProcessOfItsOwn(fileName, [&] {
    const QVnl2qvil converter(fileName);
    return std::string();
  });
}

bool hasInstanceText(const qvOptionsStruc& record) {
  return !record.instanceText.empty() || !record.nlText.empty() || !record.mpsText.empty();
}

void doPrintModel(const qvOptionsStruc& record) {
  if (hasInstanceText(record)) {
    printListing(currentInstance(record)->printModel());
  } else {
    std::cout << kNoInstance;
  }
}

void doPrintRow(const qvOptionsStruc& record) {
  if (record.printRow.empty()) {
    std::cout << "no line number given; print command ignored\n";
  } else if (hasInstanceText(record)) {
    const int row = rowNumber(unquoted(record.printRow));
    std::cout << "\nRow " << row << ":\n\n";
    printListing(currentInstance(record)->printModel(row));
  } else {
    std::cout << kNoInstance;
  }
}

void printAsRequested(const qvOptionsStruc& record) {
  if (record.printModel) {
    doPrintModel(record);
  } else if (!record.printRow.empty()) {
    doPrintRow(record);
  }
}

void getQViLFromMps() {
  storeAsQViL([] {
    return QViLWriter().writeQViL(convert<QVmps2qvil>(unquoted(qvoptions->mpsFile)).get());
  });
}

void getQViLFromNl() {
  storeAsQViL([] { return qvilFromNl(unquoted(qvoptions->nlFile)); });
}

void getQViLFromGams() {
  printAndThrow("trying to convert Gams control file to qvil without GAMSUTILS configured");
}

}  // namespace qv
