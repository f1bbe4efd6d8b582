#pragma once

#include <string>
#include <utility>

namespace qv {

/// The one exception type of the system. Thrown by value, caught by reference.
class ErrorClass {
 public:
  explicit ErrorClass(std::string message) : message(std::move(message)) {}

  /// The whole report, exactly as it is to be shown or stored.
  std::string message;
};

}  // namespace qv
