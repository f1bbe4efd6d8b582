#include "option_io/QVoLParserData.h"

#include <iostream>

#include "common/ErrorClass.h"
#include "common/Numbers.h"

namespace qv {
namespace {

// A few bytes can stand for any amount of data, and the system would grant the memory and kill the
// process on using it. So a document gets as many entries as it has room to spell out, and these.
constexpr std::size_t kSpareSlots = 1'000'000;
constexpr std::size_t kSpareIndexes = 50'000'000;

void allow(const QVoLParserData& data, std::size_t& made, int count, std::size_t spare) {
  made += count;
  data.require(made <= spare + data.roomForEntries(),
               "count is too large for a document of this size");
}

}  // namespace

void QVoLParserData::fail(std::string_view message) const {
  std::string report = "QVoL input is either not valid or well formed: ";
  report.append(message).append("\nError occurred when reading: ").append(scanner.shownToken());
  report.append(makeStringFromInt("\nSee line number: ", scanner.lineNumber())).append("\n");
  std::cout << "empty qvol vectors in qvolerror\n"
               "empty qvgl vectors in qvolerror\n"
               "emptied all vectors in qvolerror\n"
               "error defined and assigned\n"
               "error: "
            << report << "\nthrow error" << std::endl;
  throw ErrorClass(report);
}

int QVoLParserData::roomForEntries() const {
  return static_cast<int>(scanner.documentSize() / std::string_view("<obj/>").size());
}

void QVoLParserData::allowSlots(int count) { allow(*this, slotsMade, count, kSpareSlots); }

void QVoLParserData::allowIndexes(int count) { allow(*this, indexesMade, count, kSpareIndexes); }

}  // namespace qv
