#include "instance_io/MpsReader.h"

#include <CoinError.hpp>
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

#include "common/ErrorClass.h"
#include "common/Text.h"
#include "common/Vocabulary.h"

namespace qv {
namespace {

constexpr auto kUnsupportedSections =
    vocabulary("SOS", "SETS", "QUADOBJ", "QMATRIX", "QSECTION", "QCMATRIX", "CSECTION",
               "INDICATORS", "LAZYCONS", "GENCONS", "PWLOBJ");

constexpr auto kMaximize = vocabulary("max", "maximize");
constexpr auto kMinimize = vocabulary("min", "minimize");

/// Takes the first word off the text.
std::string_view takeWord(std::string_view& text) {
  text = trimmed(text);
  const std::string_view word(text.begin(), std::find_if(text.begin(), text.end(), isSpace));
  text.remove_prefix(word.size());
  return word;
}

/// The library copies fields into buffers of a fixed size without looking at their length.
bool hasOverlongField(std::string_view line) {
  while (line.size() >= COIN_MAX_FIELD_LENGTH) {
    if (takeWord(line).size() >= COIN_MAX_FIELD_LENGTH) return true;
  }
  return false;
}

/// The library moves the fields of a bound that are separated by tabs to their fixed columns, but
/// aborts on a long line and overruns its buffer for a tab after the last column.
std::string withoutTabs(std::string_view bound) {
  constexpr std::array<std::size_t, 4> kFieldColumns = {1, 4, 14, 24};
  std::string line;
  for (const char c : bound) {
    if (c == '\t') {
      const auto* next = std::upper_bound(kFieldColumns.begin(), kFieldColumns.end(), line.size());
      line.resize(next == kFieldColumns.end() ? line.size() + 1 : *next, ' ');
    } else {
      line += c;
    }
  }
  return line;
}

/// Stands between the file and the library and sees each line first. It keeps the objective sense
/// to itself, and ends the file early at a line that the library would ignore or not survive.
class ScreenedInput : public CoinFileInput {
 public:
  explicit ScreenedInput(std::unique_ptr<CoinFileInput> file)
      : CoinFileInput(file->getFileName()), file_(std::move(file)) {}

  bool maximizes() const { return maximizes_; }

  /// Why the file is refused; empty when it is not.
  const std::string& refusal() const { return refusal_; }

  int read(void* buffer, int size) override { return file_->read(buffer, size); }

  char* gets(char* buffer, int size) override {
    if (!refusal_.empty() || !file_->gets(buffer, size)) return nullptr;
    const std::string_view line = buffer;
    const auto replaceBy = [&](std::string_view text) { buffer[text.copy(buffer, size - 1)] = 0; };
    if (!passes(line)) {
      replaceBy("*");  // a comment, so that the library's line numbers stay right
    } else if (inBounds_ && line.find('\t') != std::string_view::npos) {
      replaceBy(withoutTabs(line));
    }
    return buffer;
  }

  /// Screens what the library left unread: some writers put further sections after ENDATA.
  void screenRest() {
    std::array<char, MAX_CARD_LENGTH> line;
    while (gets(line.data(), line.size())) continue;
  }

 private:
  bool passes(std::string_view line) {
    if (line.starts_with('*') || line.starts_with('#')) return false;
    if (std::all_of(line.begin(), line.end(), isSpace)) return false;
    if (senseFollows_) return takeSense(line);
    if (hasOverlongField(line)) return refuse("a name or number is too long");
    if (!isSpace(line.front())) return passesHeading(line);
    if (!named_) return refuse("it does not begin with a NAME line");
    return line.find("'SOSORG'") == std::string_view::npos || refuseSection("SOS");
  }

  bool passesHeading(std::string_view line) {
    const std::string_view section = takeWord(line);
    if (section == "OBJSENSE") return takeSense(line);
    if (isOneOf(kUnsupportedSections, section)) return refuseSection(section);
    inBounds_ = section.starts_with("BOUNDS");
    named_ = named_ || section.starts_with("NAME");
    return named_ || refuse("it does not begin with a NAME line");
  }

  bool takeSense(std::string_view line) {
    const std::string_view word = takeWord(line);
    const std::string sense = toLower(std::string(word));
    senseFollows_ = sense.empty();
    maximizes_ = isOneOf(kMaximize, sense);
    if (senseFollows_ || maximizes_ || isOneOf(kMinimize, sense)) return false;
    return refuse("OBJSENSE is followed by " + std::string(word) +
                  ", not by MAX, MAXIMIZE, MIN or MINIMIZE");
  }

  bool refuseSection(std::string_view section) {
    return refuse("its " + std::string(section) + " section is not supported");
  }

  bool refuse(std::string reason) {
    refusal_ = std::move(reason);
    return false;
  }

  std::unique_ptr<CoinFileInput> file_;
  std::string refusal_;
  bool named_ = false;
  bool inBounds_ = false;
  bool senseFollows_ = false;
  bool maximizes_ = false;
};

ErrorClass cannotOpen(const std::string& fileName) {
  return ErrorClass("Could not read the MPS file " + fileName + ": it cannot be opened");
}

}  // namespace

void MpsReader::requireOpens(const std::string& fileName) {
  if (!MpsReader().open(fileName)) throw cannotOpen(fileName);
}

std::unique_ptr<CoinFileInput> MpsReader::open(const std::string& fileName) {
  // The library adds ".mps" to a name without an extension, and then misses a file that has just
  // that name, as Netlib's files do.
  CoinFileInput* file = nullptr;
  const char* extension = std::filesystem::is_regular_file(fileName) ? "" : "mps";
  if (dealWithFileName(fileName.c_str(), extension, file) <= 0) return nullptr;
  return std::unique_ptr<CoinFileInput>(file);
}

int MpsReader::Log::print() {
  if (firstComplaint.empty() && currentMessage().severity() != 'I')
    firstComplaint = messageBuffer();
  return CoinMessageHandler::print();
}

MpsReader::MpsReader(const std::string& fileName) {
  const auto failure = [&](const std::string& reason) {
    return ErrorClass("Could not read the MPS file " + fileName + ": " + reason);
  };
  passInMessageHandler(&log_);
  try {
    std::unique_ptr<CoinFileInput> file = open(fileName);
    if (!file) throw cannotOpen(fileName);
    auto* input = new ScreenedInput(std::move(file));
    cardReader_ = new CoinMpsCardReader(input, this);  // owns the input; the base class owns it

    const int errors = readMps();
    if (errors == 0) input->screenRest();
    if (!input->refusal().empty()) throw failure(input->refusal());
    if (errors != 0) throw failure(log_.firstComplaint);
    maximizes_ = input->maximizes();
  } catch (const CoinError& error) {
    throw failure(error.message());
  }
}

char MpsReader::columnType(int column) const {
  switch (isIntegerOrSemiContinuous(column)) {
    case 0:
      return 'C';
    case 1:
      return 'I';
    case 4:
      return 'J';
    default:
      return 'D';
  }
}

}  // namespace qv
