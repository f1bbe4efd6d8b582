#pragma once

#include <string>
#include <string_view>

namespace qv {

/// Whether the text, less the white space around it, is a QVrL document: processing instructions
/// (the XML declaration among them), then the qvrl element, whose content is not examined. A
/// message that merely quotes "<qvrl" is not.
bool isResultDocument(std::string_view text);

/// The QVrL document that reports a failure: general status "error" and the message. A message that
/// is a result document already is returned as it is, less the white space before it.
std::string errorResult(const std::string& message);

}  // namespace qv
