#pragma once

#include <cstddef>
#include <functional>

namespace qv::test {

/// The most bytes that the action held at once through operator new, beyond what was held when it
/// began. A test executable that calls it counts every allocation through operator new.
std::size_t peakAllocation(const std::function<void()>& action);

}  // namespace qv::test
