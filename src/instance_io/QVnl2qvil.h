#pragma once

#include <memory>
#include <string>

struct ASL;

namespace qv {

class QVInstance;

/// Converts an AMPL nl file, text or binary, into an instance that the converter owns.
class QVnl2qvil {
 public:
  /// Reads the file; the name is tried with ".nl" appended, then as it is. When the AMPL library
  /// cannot open or read it, the library says so on standard error and ends the process with
  /// status 1. Throws ErrorClass for kinds of constraints that an instance would lose.
  explicit QVnl2qvil(const std::string& fileName);
  ~QVnl2qvil();

  /// Builds `instance` and returns true. Throws ErrorClass for an operator without a node kind.
  bool createQVInstance();

  /// Null until createQVInstance has run.
  std::unique_ptr<QVInstance> instance;

 private:
  struct AslDeleter {
    void operator()(ASL* asl) const;
  };
  std::unique_ptr<ASL, AslDeleter> asl_;
};

}  // namespace qv
