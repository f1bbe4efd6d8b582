#pragma once

#include <functional>
#include <string>

#include "result/QVResult.h"

namespace qv::test {

/// A result in which everything is set, to values that all differ, through the setters. Each free
/// text passes through `text` first.
QVResult fullResult(const std::function<std::string(const char*)>& text = [](const char* plain) {
  return plain;
});

/// One empty solution of an instance with 3 variables, 2 objectives and 2 constraints.
QVResult emptySolution();

std::string qvrlOf(const QVResult& result);

}  // namespace qv::test
