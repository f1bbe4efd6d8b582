#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/XmlText.h"

namespace qv {

/// What a token or a grammar symbol carries. It owns nothing, so an exception may unwind the
/// generated code at any point.
struct QVoLValue {
  std::string_view text;  ///< Points into the scanner's copy of the document.
  double number;
  int integer;
};

/// Owns a reentrant flex scanner (QVoLScanner.l) and the text that it reads.
class QVoLScanner {
 public:
  QVoLScanner();
  QVoLScanner(const QVoLScanner&) = delete;
  QVoLScanner& operator=(const QVoLScanner&) = delete;
  ~QVoLScanner();

  /// Starts on line 1 of a copy of the text. Call it once.
  void read(std::string_view text);

  /// The argument of qvollex.
  void* handle() const { return handle_; }

  std::size_t documentSize() const { return buffer_.size(); }
  int lineNumber() const;

  /// The text of the token read last, as a report may show it.
  std::string_view shownToken() const;

  /// Decodes the text of a token where it stands, and keeps it as it was written for a report.
  std::string_view decode(char* text, std::size_t size, XmlTextKind kind);

  /// While set, no token is shown.
  bool inPassword = false;

  // For the rules of the scanner, which match end tags to start tags so that the grammar needs one
  // end token only.

  /// The token for the start or end tag just read of an element: `start`, END_TAG when it ends the
  /// innermost open element, else STRAY_END_TAG.
  int tag(int start);

  /// The same for an element whose content is text: after its start tag, the scanner reads any
  /// character data up to the next "<" as one text.
  int textElementTag(int start);

  /// Whether the start tag that ends now was that of such an element.
  bool textFollows();

  int emptyTagEnd();
  [[noreturn]] void refuseCharacter() const;

 private:
  std::string_view token() const;

  void* handle_ = nullptr;
  std::string buffer_;
  std::vector<int> openElements_;
  bool textFollows_ = false;
  /// The token that was decoded last, and its text as written.
  const char* decodedAt_ = nullptr;
  std::string undecoded_;
};

}  // namespace qv
