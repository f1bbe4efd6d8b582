#pragma once

#include <CoinMpsIO.hpp>
#include <memory>
#include <string>

namespace qv {

/// CoinUtils' MPS reader, made safe to trust: on its own it reports success for files whose
/// objective sense, special ordered sets, quadratic terms or cones it has passed over.
class MpsReader : public CoinMpsIO {
 public:
  /// Reads the file, in one pass. Throws an ErrorClass that names the file when it cannot be
  /// opened, has errors, or holds more than a linear or mixed-integer program.
  explicit MpsReader(const std::string& fileName);

  /// Throws the ErrorClass of the constructor when the file cannot be opened.
  static void requireOpens(const std::string& fileName);

  bool maximizes() const { return maximizes_; }

  /// 'C', 'I', or for a semicontinuous column 'D' or 'J'.
  char columnType(int column) const;

 private:
  MpsReader() = default;

  /// The file as the library reads it; null when it cannot be opened.
  std::unique_ptr<CoinFileInput> open(const std::string& fileName);

  /// Prints as the library's own handler does, and remembers the first complaint.
  struct Log : CoinMessageHandler {
    std::string firstComplaint;
    int print() override;
  };

  Log log_;
  bool maximizes_ = false;
};

}  // namespace qv
