#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "instance/QVInstance.h"
#include "instance_io/GrammarChecks.h"
#include "instance_io/NonlinearBuilder.h"
#include "instance_io/QuadraticBuilder.h"
#include "instance_io/TimeDomainBuilder.h"

namespace qv {

/// The state of the scanner and the grammar while they read one document into a new instance. It
/// owns all that they allocate, so an exception may pass through them.
struct QViLParserData {
  explicit QViLParserData(QVInstance& instance);
  QViLParserData(const QViLParserData&) = delete;
  QViLParserData& operator=(const QViLParserData&) = delete;

  std::unique_ptr<void, int (*)(void*)> scanner;
  GrammarChecks checks;
  QuadraticBuilder quadratic;
  NonlinearBuilder nonlinear;
  TimeDomainBuilder timeDomain;

  /// The value of the latest id, type or name attribute.
  std::string text;

  /// The generated parser's malloc and free.
  void* allocate(std::size_t size);
  void release(void* block);

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

}  // namespace qv
