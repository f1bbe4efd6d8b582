#pragma once

#include <memory>
#include <string>

namespace qv {

class QVOption;

/// Reads a QVoL document (docs/QVoL.md) into options that the reader owns. Readers share nothing.
class QVoLReader {
 public:
  QVoLReader();
  ~QVoLReader();

  /// The options of the document. They last until the reader dies or reads another document.
  /// Throws ErrorClass when the text is refused or memory runs out.
  QVOption* readQVoL(const std::string& text);

 private:
  std::unique_ptr<QVOption> option_;
};

}  // namespace qv
