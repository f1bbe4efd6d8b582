#pragma once

#include <memory>
#include <string>

namespace qv {

class MpsReader;
class QVInstance;

/// Converts an MPS file, plain or compressed, into an instance that the converter owns.
class QVmps2qvil {
 public:
  /// Reads the file; ".mps" is supplied to a name without an extension. Throws ErrorClass when the
  /// file cannot be read, has errors, or has a section that an instance would lose.
  explicit QVmps2qvil(const std::string& fileName);
  ~QVmps2qvil();

  /// Throws the ErrorClass of the constructor when the file cannot be opened, without reading it.
  static void requireOpens(const std::string& fileName);

  /// Builds `instance` and returns true.
  bool createQVInstance();

  /// Null until createQVInstance has run.
  std::unique_ptr<QVInstance> instance;

 private:
  std::unique_ptr<MpsReader> mpsReader_;
};

}  // namespace qv
