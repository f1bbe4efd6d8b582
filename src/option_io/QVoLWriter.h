#pragma once

#include <string>

namespace qv {

class QVOption;

/// Writes options as a QVoL document (docs/QVoL.md). It checks nothing: what the reader would
/// refuse is written all the same.
class QVoLWriter {
 public:
  /// The document written last; not owned.
  QVOption* targetOption = nullptr;

  /// Index lists of bases and enumerations as Base64 data instead of el elements.
  bool writeBase64 = false;

  /// Line breaks inside those lists. All other lines end in one regardless.
  bool whiteSpace = false;

  /// The empty text for null. The one change to the options: an empty maxTime unit becomes
  /// "second".
  std::string writeQVoL(QVOption* option);
};

}  // namespace qv
