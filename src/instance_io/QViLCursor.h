#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qv {

inline constexpr std::string_view kParserError =
    "PARSER ERROR:  Input is either not valid or well formed: ";

inline constexpr std::string_view kLessThanInValue =
    "an attribute value holds \"<\", which XML does not allow there: write &lt;";

/// Throws the parser error of the hand-written routines, which quotes the text at `position`.
[[noreturn]] void qvilerror_wrapper(const char* position, int lineNumber, std::string_view message);

/// Whether the character is a newline; if so the counter goes up.
inline bool isnewline(char c, int& counter) {
  if (c != '\n') return false;
  ++counter;
  return true;
}

/// The reading position of the hand-written routines and the line it is on. The text ends at its
/// first NUL and must outlive the cursor. Every fault is thrown through qvilerror_wrapper.
class QViLCursor {
 public:
  explicit QViLCursor(std::string_view terminatedText)
      : at_(terminatedText.data()), end_(at_ + terminatedText.size()) {}

  const char* position() const { return at_; }
  int lineNumber() const { return lineNumber_; }
  std::size_t remaining() const { return end_ - at_; }

  /// Reports the fault, or the comment or processing instruction that caused it: the hand-written
  /// routines pass over none.
  [[noreturn]] void fail(std::string_view message) const;

  void skipSpace() {
    while (isnewline(*at_, lineNumber_) || *at_ == ' ' || *at_ == '\t' || *at_ == '\r') ++at_;
  }

  /// Moves forward to a later position.
  void moveTo(const char* position) {
    for (; at_ != position; ++at_) isnewline(*at_, lineNumber_);
  }

  /// Moves to the next occurrence of the text. False, without moving, when there is none.
  bool seek(const char* text);

  bool lookingAt(std::string_view markup) const {
    // One character at a time, so that nothing past the NUL is looked at.
    for (std::size_t k = 0; k < markup.size(); ++k) {
      if (at_[k] != markup[k]) return false;
    }
    return true;
  }

  /// Passes the markup if it stands here.
  bool accept(std::string_view markup) {
    if (!lookingAt(markup)) return false;
    at_ += markup.size();
    return true;
  }

  /// Passes white space, then the markup if it follows.
  bool acceptNext(std::string_view markup) {
    skipSpace();
    return accept(markup);
  }

  /// Passes white space and the markup, which must follow.
  void expect(std::string_view markup, std::string_view otherwise) {
    if (!acceptNext(markup)) fail(otherwise);
  }

  /// The position of the next "<", where the content of an element ends.
  const char* contentEnd(std::string_view otherwise) const {
    const char* end = at_;
    while (*end != '<' && *end != '\0') ++end;
    if (*end == '\0') fail(otherwise);
    return end;
  }

  /// The number that fills the text up to `end`, apart from white space. An empty text is the
  /// double 0, and a decimal too large for a double is QVDBL_MAX.
  int atoimod1(const char* end);
  double atofmod1(const char* end);

  /// Passes the equals sign and the quoted value that follow the name of an attribute.
  void readValue(int& value);
  void readValue(double& value);
  void readValue(std::string& value);

  /// The value of a mult attribute, which must be 1 or more.
  void readMult(int& mult);

 private:
  /// Moves to the start of an attribute value and returns the position of its closing quote.
  const char* openValue();

  const char* at_;
  const char* end_;
  int lineNumber_ = 1;
};

/// One attribute that an element of type `Target` may have.
template <class Target>
struct QViLAttribute {
  /// The first letters of the name, by which the attribute is told from the others.
  std::string_view selector;
  std::string_view name;
  std::string_view wrongName;
  std::string_view givenTwice;
  void (*read)(QViLCursor&, Target&);
};

/// Reads attributes, in any order, up to the "/" or ">" that ends them.
template <class Target>
void readAttributes(QViLCursor& cursor,
                    std::type_identity_t<std::span<const QViLAttribute<Target>>> attributes,
                    Target& target) {
  unsigned seen = 0;
  for (cursor.skipSpace(); !cursor.lookingAt(">") && !cursor.lookingAt("/"); cursor.skipSpace()) {
    const auto attribute =
        std::find_if(attributes.begin(), attributes.end(),
                     [&](const auto& candidate) { return cursor.lookingAt(candidate.selector); });
    if (attribute == attributes.end()) cursor.fail("invalid attribute character");
    if (!cursor.accept(attribute->name)) cursor.fail(attribute->wrongName);
    const unsigned bit = 1U << (attribute - attributes.begin());
    if (seen & bit) cursor.fail(attribute->givenTwice);
    seen |= bit;
    attribute->read(cursor, target);
  }
}

}  // namespace qv
