#pragma once

#include <memory>
#include <string>

namespace qv {

class QVInstance;

/// Reads a QViL document (docs/QViL.md) into an instance that the reader owns.
class QViLReader {
 public:
  QViLReader();
  ~QViLReader();

  /// The instance of the document. It lives until the reader dies or reads another document.
  /// Throws ErrorClass, and nothing else, when the text is refused or memory runs out.
  QVInstance* readQViL(const std::string& text);

 private:
  std::unique_ptr<QVInstance> instance_;
};

}  // namespace qv
