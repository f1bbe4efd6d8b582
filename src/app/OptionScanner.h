#pragma once

#include <string>

#include "app/OptionRecord.h"

namespace qv {

/// Reads the option syntax of the command line, configuration files and the shell into a record.
class OptionScanner {
 public:
  /// The record must outlive the scanner.
  explicit OptionScanner(qvOptionsStruc& record);
  OptionScanner(const OptionScanner&) = delete;
  OptionScanner& operator=(const OptionScanner&) = delete;
  ~OptionScanner();

  /// Stores each option of the text over what the record holds. Throws ErrorClass at a character
  /// that belongs to no option; what came before it stays stored, and the scanner stays usable.
  void scan(const std::string& text);

 private:
  void* scanner_ = nullptr;
};

}  // namespace qv
