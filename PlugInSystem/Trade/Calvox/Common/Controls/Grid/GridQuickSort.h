#pragma once

// The sort the grid's owners use for their row data: an in-place quicksort of fixed-width
// elements that tells the owner of every swap, so parallel arrays (colours, selections) can be
// kept in step. Ranges of 8 or fewer elements are finished by exchanges. Not stable.
#include <cstddef>

using GridCompareFn = int (*)(const void* a, const void* b, void* context);
using GridSwappedFn = void (*)(int i, int j, void* context);

// Nothing happens for fewer than 2 elements or a width of 0. swapped may be null; i and j count
// elements from base.
void GridQuickSort(void* base, int count, int width, GridCompareFn compare, void* context, GridSwappedFn swapped);

// Comparisons of plain values, each answering -1, 0 or 1.
[[nodiscard]] int CompareInt32(const void* a, const void* b);
[[nodiscard]] int CompareUInt32(const void* a, const void* b);
[[nodiscard]] int CompareFloat(const void* a, const void* b);
// 64-bit values compared as two 32-bit words, the high word first (signed, respectively
// unsigned), then the low word unsigned: the same order as the whole value.
[[nodiscard]] int CompareInt64(const void* a, const void* b);
[[nodiscard]] int CompareUInt64(const void* a, const void* b);
