#pragma once

#include <memory>
#include <string>

struct ASL;

namespace qv {

class QVInstance;

/// Converts an AMPL nl file, text or binary, into an instance that the converter owns.
class QVnl2qvil {
 public:
  /// Reads the file; the name is tried with ".nl" appended, then as it is. Throws ErrorClass,
  /// naming the file, when it cannot be opened, when the AMPL library cannot read it (with the
  /// library's reason, which it does not then write on standard error), and for kinds of
  /// constraints that an instance would lose. A failed read leaves the library fit for the next,
  /// and no stream open; what the library allocated for a read that it gave up may stay behind.
  explicit QVnl2qvil(const std::string& fileName);
  ~QVnl2qvil();

  /// The file that is read for the name: the name with ".nl" appended when that can be opened,
  /// else the name as it is.
  static std::string fileRead(const std::string& fileName);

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
