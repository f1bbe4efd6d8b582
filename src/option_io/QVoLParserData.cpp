#include "option_io/QVoLParserData.h"

#include <iostream>

#include "common/ErrorClass.h"
#include "common/Numbers.h"

namespace qv {
namespace {

// A few bytes can stand for any amount of data, and the system would grant the memory and kill the
// process on using it. So the slots that counts declare get a few times the length of the document
// in bytes, and a few megabytes beyond: no entry of QVoL is shorter than a thirty-second of its
// slot. Runs spell out their entries, and get as many as the document has room for, and these.
constexpr std::size_t kSlotBytesPerByte = 32;
constexpr std::size_t kSpareSlotBytes = std::size_t{4} << 20;
constexpr std::size_t kSpareIndexes = 50'000'000;

void allow(const QVoLParserData& data, std::size_t& made, std::size_t amount, std::size_t limit) {
  made += amount;
  data.require(made <= limit, "count is too large for a document of this size");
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

void QVoLParserData::allowSlots(int count, std::size_t slotSize) {
  allow(*this, slotBytesMade, count * slotSize,
        kSpareSlotBytes + kSlotBytesPerByte * scanner.documentSize());
}

void QVoLParserData::allowIndexes(int count) {
  allow(*this, indexesMade, count, kSpareIndexes + roomForEntries());
}

}  // namespace qv
