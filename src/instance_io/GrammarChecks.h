#pragma once

#include <string_view>

#include "instance/InstanceData.h"

namespace qv {

/// The checks that the grammar's actions share. One that fails throws the parser error, which
/// names the scanner's line and last token.
class GrammarChecks {
 public:
  GrammarChecks(void* scanner, const InstanceData& data) : scanner_(scanner), data_(data) {}

  [[noreturn]] void fail(std::string_view message) const;

  /// Notes that an attribute has been met, which it must not have been before.
  void once(bool& seen, std::string_view otherwise) const {
    if (seen) fail(otherwise);
    seen = true;
  }

  // These return the value that they have checked.

  double quoted(char openingQuote, double value, char closingQuote) const;
  int integer(double value) const;
  int variableIndex(int idx) const;
  int rowIndex(int idx) const;

 private:
  void* scanner_;
  const InstanceData& data_;
};

}  // namespace qv
