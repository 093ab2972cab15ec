#pragma once
// Counts the calls of the global operator new made on the calling thread while a scope is open.
// The test binary that links alloc_counter.cpp replaces every form of operator new and delete.
#include <cstddef>

namespace pp::test {

class AllocationScope {
 public:
  // With PP_ALLOC_TRACE=N in the environment, the first N allocations counted in this scope
  // print their call stacks to stderr, to show where they come from.
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

  size_t count() const;
  // Takes back the last `n` counted (a frame the caller does not count; traces stay printed).
  void Forget(size_t n);
};

}  // namespace pp::test
