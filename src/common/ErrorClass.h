#pragma once

#include <new>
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

/// Runs the action, and turns a failed allocation into an ErrorClass that says what was being done.
template <class Action>
void reportingLackOfMemory(const std::string& activity, Action action) {
  try {
    action();
  } catch (const std::bad_alloc&) {
    throw ErrorClass("There is not enough memory to " + activity);
  }
}

}  // namespace qv
