#pragma once

#include <string>

#include "result/QVResult.h"

namespace qv {

/// Turns a result into QVrL text; docs/QVrL.md describes the format.
class QVrLWriter {
 public:
  /// Both flags concern only the index lists of basis statuses and enumerations: Base64 in place of
  /// el elements, and a line break after each element.
  bool writeBase64 = false;
  bool whiteSpace = false;

  /// The whole document, well-formed whatever the texts of the result hold. Empty for null.
  std::string writeQVrL(const QVResult* result) const;
};

}  // namespace qv
