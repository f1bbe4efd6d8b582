#include "instance_io/LargeStack.h"

#include <sys/mman.h>
#include <ucontext.h>

namespace qv {
namespace {

// makecontext cannot pass a pointer to the function that it starts.
thread_local const std::function<void()>* currentAction = nullptr;

void runCurrentAction() noexcept { (*currentAction)(); }

}  // namespace

void runOnLargeStack(std::size_t bytes, const std::function<void()>& action) {
  void* stack = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) return action();
  mprotect(stack, 1, PROT_NONE);  // an overflow faults, rather than writing over a neighbour

  ucontext_t caller{};
  ucontext_t callee{};
  getcontext(&callee);
  callee.uc_stack.ss_sp = stack;
  callee.uc_stack.ss_size = bytes;
  callee.uc_link = &caller;
  currentAction = &action;
  makecontext(&callee, runCurrentAction, 0);
  swapcontext(&caller, &callee);
  munmap(stack, bytes);
}

}  // namespace qv
