/*
 * Replaces global operator new and delete to keep a running total of usable bytes and its peak; a
 * measurement resets the peak to the current total, runs the action and returns the difference.
 */
#include "support/Allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> mostHeld{0};

void take(std::size_t bytes) {
  const std::size_t now = held += bytes;
  // A failed exchange reloads most, so the loop ends once a peak at least this large is stored.
  for (std::size_t most = mostHeld; now > most && !mostHeld.compare_exchange_weak(most, now);) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would not mean exhaustion.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  take(malloc_usable_size(block));
  return block;
}

void operator delete(void* block) noexcept {
  if (!block) return;
  held -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept { operator delete(block); }

namespace qv::test {

std::size_t peakAllocation(const std::function<void()>& action) {
  const std::size_t before = held;
  mostHeld = before;
  action();
  return mostHeld - before;
}

}  // namespace qv::test
