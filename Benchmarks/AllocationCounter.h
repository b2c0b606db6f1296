#pragma once
// Counts the heap allocations of the benchmark binary: global operator new is replaced
// (AllocationCounter.cpp).
#include <cstddef>

std::size_t HeapAllocationCount();
