#pragma once

#include <cstddef>
#include <functional>

namespace qv {

/// Runs the action, in this thread, on a stack of the given size; on the usual stack when the
/// system refuses one. Only the part that is used takes memory. The action must not throw.
void runOnLargeStack(std::size_t bytes, const std::function<void()>& action);

}  // namespace qv
