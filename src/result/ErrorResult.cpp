/*
 * Turns a failure message into a result document. errorResult first asks isResultDocument, so a
 * finished document is not wrapped in a second one.
 */
#include "result/ErrorResult.h"

#include "common/Text.h"
#include "result/QVResult.h"
#include "result/QVrLWriter.h"

namespace qv {

bool isResultDocument(std::string_view text) {
  text = trimmed(text);
  while (text.starts_with("<?")) {
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos) return false;
    text = trimmed(text.substr(end + 2));
  }

  constexpr std::string_view kRoot = "<qvrl";
  if (!text.starts_with(kRoot) || !text.ends_with('>')) return false;
  // The index is in range: the text starts with the root name and ends with '>', so at least one
  // character follows the name. The next test then turns away longer names such as "<qvrlx>".
  const char afterName = text[kRoot.size()];
  if (!isSpace(afterName) && afterName != '>' && afterName != '/') return false;
  const bool emptyRoot = text.find('>') == text.size() - 1 && text.ends_with("/>");
  return emptyRoot || text.ends_with("</qvrl>");
}

std::string errorResult(const std::string& message) {
  // Nothing may come before a document's XML declaration.
  if (isResultDocument(message)) return message.substr(message.find_first_not_of(" \t\n\v\f\r"));
  QVResult result;
  result.setGeneralStatusType("error");
  result.setGeneralMessage(message);
  return QVrLWriter().writeQVrL(&result);
}

}  // namespace qv
