/*
 * Replaces the global operator new and delete and counts allocations per thread while an
 * AllocationScope is open. Each form of new ends in Allocate, which calls Note before it takes
 * memory from the C heap; Note counts only when a scope has switched counting on for that thread.
 * The scope object holds no data itself: its methods work on the thread-local counters, so it must
 * be read and closed on the thread that opened it. Scopes do not nest, as an inner one zeroes the
 * count and switches counting off when it ends.
 */
#include "alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

// Prints a symbolised stack when the binary runs under AddressSanitizer.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace pp::test {
namespace {

// Plain thread-locals: no constructor runs on first use, so they are safe inside operator new.
thread_local bool counting = false;
// Set while Note runs, so that allocations made by the printing are neither counted nor send it
// into endless recursion.
thread_local bool inHook = false;
thread_local size_t counted = 0;
// Stacks still to be printed in this scope; counting goes on after it reaches zero.
thread_local long traceLeft = 0;

void PrintStack() {
  // A weak symbol that nothing defines has a null address, so this test tells whether the
  // sanitizer is linked in.
  if (__sanitizer_print_stack_trace) {
    __sanitizer_print_stack_trace();
    return;
  }
  void* frames[32];
  int n = backtrace(frames, 32);
  // Writes straight to the descriptor, whereas backtrace_symbols would return its strings in
  // memory from malloc.
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

// Runs before the memory is requested, so an allocation that then fails is counted as well.
void Note(std::size_t size) {
  if (!counting || inHook) return;
  inHook = true;
  ++counted;
  if (traceLeft > 0) {
    --traceLeft;
    std::fprintf(stderr, "== allocation %zu of %zu bytes\n", counted, size);
    PrintStack();
  }
  inHook = false;
}

void* Allocate(std::size_t size, std::size_t align = 0) {
  Note(size);
  // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
  // null.
  if (size == 0) size = 1;
  // malloc already satisfies alignments up to max_align_t, and the default of 0 takes that path.
  // Above it, the size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100
  // bytes at 64 become (100 + 63) / 64 * 64 = 128.
  void* p = align > alignof(std::max_align_t)
                ? std::aligned_alloc(align, (size + align - 1) / align * align)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

// The nothrow forms report failure as null; an exception leaving a noexcept function would end the
// program.
void* AllocateNoThrow(std::size_t size, std::size_t align = 0) noexcept {
  try {
    return Allocate(size, align);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

AllocationScope::AllocationScope() {
  const char* trace = std::getenv("PP_ALLOC_TRACE");
  // An unset variable or one that is not a number gives 0, which means no stacks.
  traceLeft = trace ? std::atol(trace) : 0;
  counted = 0;
  // Switched on last, so nothing done during the setup is counted.
  counting = true;
}

AllocationScope::~AllocationScope() {
  counting = false;
}

size_t AllocationScope::count() const {
  return counted;
}

void AllocationScope::Forget(size_t n) {
  // The counter is unsigned: n must not exceed the current count, or it wraps to a huge number.
  counted -= n;
}

}  // namespace pp::test

using pp::test::Allocate;
using pp::test::AllocateNoThrow;

// The replacements sit in the global namespace, as the language requires, and serve the whole
// binary, including code that never opens a scope.
void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n, static_cast<std::size_t>(a));
}

// Memory from malloc and from aligned_alloc is both released by free, which ignores null, so each
// form of delete can disregard the size and alignment it is given. Releases are not counted.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
// The nothrow forms of delete are called by the language when a constructor throws inside a
// nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
