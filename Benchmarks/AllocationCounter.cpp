/*
 * Every replaced form of new adds one to a single shared counter and takes its memory from the C
 * heap, and every delete gives it back with free. The counter never goes down, so a caller
 * measures a stretch of code by the difference of two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made by other files' static constructors are counted too.
std::atomic<std::size_t> _ctAllocations{0};

void *Allocate(std::size_t size) {
  // Counted before the attempt, so a failed request counts as well.
  _ctAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure.
  if (void *pv = std::malloc(size == 0 ? 1 : size)) return pv;
  throw std::bad_alloc();
}

void *AllocateAligned(std::size_t size, std::align_val_t al) {
  _ctAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = (std::size_t)al;
  // The size is rounded up to a multiple of the alignment, as aligned_alloc may require: 20 bytes
  // at 16 become 35 / 16 * 16 = 32.
  if (void *pv = std::aligned_alloc(align, (size + align - 1) / align * align)) return pv;
  throw std::bad_alloc();
}
} // namespace

std::size_t HeapAllocationCount() {
  return _ctAllocations.load(std::memory_order_relaxed);
}

void *operator new(std::size_t size) {
  return Allocate(size);
}
void *operator new[](std::size_t size) {
  return Allocate(size);
}
// Does not go through Allocate, whose throw would end the program here; failure returns null.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  _ctAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  _ctAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void *operator new(std::size_t size, std::align_val_t al) {
  return AllocateAligned(size, al);
}
void *operator new[](std::size_t size, std::align_val_t al) {
  return AllocateAligned(size, al);
}
void operator delete(void *pv) noexcept {
  std::free(pv);
}
void operator delete[](void *pv) noexcept {
  std::free(pv);
}
void operator delete(void *pv, std::size_t) noexcept {
  std::free(pv);
}
void operator delete[](void *pv, std::size_t) noexcept {
  std::free(pv);
}
// Memory from aligned_alloc is released by plain free, so the alignment is not needed.
void operator delete(void *pv, std::align_val_t) noexcept {
  std::free(pv);
}
void operator delete[](void *pv, std::align_val_t) noexcept {
  std::free(pv);
}
void operator delete(void *pv, std::size_t, std::align_val_t) noexcept {
  std::free(pv);
}
void operator delete[](void *pv, std::size_t, std::align_val_t) noexcept {
  std::free(pv);
}
