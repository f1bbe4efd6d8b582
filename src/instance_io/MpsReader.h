#pragma once

#include <CoinMpsIO.hpp>
#include <string>

namespace qv {

/// CoinUtils' MPS reader, made safe to trust: on its own it reports success for files whose
/// objective sense, special ordered sets, quadratic terms or cones it has passed over.
class MpsReader : public CoinMpsIO {
 public:
  /// Reads the file, in one pass. Throws an ErrorClass that names the file when it cannot be
  /// opened, has errors, or holds more than a linear or mixed-integer program.
  explicit MpsReader(const std::string& fileName);

  bool maximizes() const { return maximizes_; }

  /// 'C', 'I', or for a semicontinuous column 'D' or 'J'.
  char columnType(int column) const;

 private:
  /// Prints as the library's own handler does, and remembers the first complaint.
  struct Log : CoinMessageHandler {
    std::string firstComplaint;
    int print() override;
  };

  Log log_;
  bool maximizes_ = false;
};

}  // namespace qv
