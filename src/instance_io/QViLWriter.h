#pragma once

#include <string>

namespace qv {

class QVInstance;

/// Writes an instance, less its time domain, as a QViL document (docs/QViL.md).
class QViLWriter {
 public:
  /// The arrays of the constraint matrix as Base64 data instead of el elements.
  bool writeBase64 = false;
  /// A line break after each element.
  bool whiteSpace = false;

  /// The whole document; the empty text for a null instance.
  std::string writeQViL(const QVInstance* instance) const;
};

}  // namespace qv
