#include "Common/Controls/Grid/GridQuickSort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Ranges up to this size are finished by exchanges: partitioning them costs more than it saves.
constexpr int kExchangeSortLimit = 8;
// Elements up to this width are swapped through a buffer on the stack.
constexpr int kStackElementBytes = 256;

class Sorter {
public:
    Sorter(unsigned char* base, int width, GridCompareFn compare, void* context, GridSwappedFn swapped,
           unsigned char* temp)
        : m_base(base), m_width(static_cast<std::size_t>(width)), m_compare(compare), m_context(context),
          m_swapped(swapped), m_temp(temp)
    {
    }

    void Sort(int count)
    {
        // Pending ranges (first, count): the larger part waits, the smaller goes on at once, so
        // the stack never holds more than log2(count) ranges.
        std::vector<std::pair<int, int>> pending;
        pending.emplace_back(0, count);
        while (!pending.empty()) {
            auto [first, n] = pending.back();
            pending.pop_back();
            while (n > kExchangeSortLimit) {
                const int pivotEnd = Partition(first, n);
                const int lowCount = pivotEnd - first;
                const int highFirst = pivotEnd + 1;
                const int highCount = first + n - highFirst;
                if (lowCount > highCount) {
                    pending.emplace_back(first, lowCount);
                    first = highFirst;
                    n = highCount;
                } else {
                    pending.emplace_back(highFirst, highCount);
                    n = lowCount;
                }
            }
            ExchangeSort(first, n);
        }
    }

private:
    unsigned char* At(int i) const { return m_base + static_cast<std::size_t>(i) * m_width; }
    int Compare(int i, int j) const { return m_compare(At(i), At(j), m_context); }

    void Swap(int i, int j)
    {
        std::memcpy(m_temp, At(i), m_width);
        std::memcpy(At(i), At(j), m_width);
        std::memcpy(At(j), m_temp, m_width);
        if (m_swapped != nullptr)
            m_swapped(i, j, m_context);
    }

    // The middle element becomes the pivot at the front; answers where it ends. Both scans stop
    // at elements equal to the pivot, so a range of equal keys (a column of equal prices) splits
    // in the middle instead of peeling off one element per pass.
    int Partition(int first, int n)
    {
        Swap(first, first + n / 2);
        int low = first + 1;
        int high = first + n - 1;
        for (;;) {
            while (low <= high && Compare(low, first) < 0)
                ++low;
            while (high > first && Compare(high, first) > 0)
                --high;
            if (low >= high)
                break;
            Swap(low++, high--);
        }
        if (high != first)
            Swap(first, high);
        return high;
    }

    void ExchangeSort(int first, int n)
    {
        for (int i = first; i < first + n - 1; ++i)
            for (int j = i + 1; j < first + n; ++j)
                if (Compare(i, j) > 0)
                    Swap(i, j);
    }

    unsigned char* m_base;
    std::size_t m_width;
    GridCompareFn m_compare;
    void* m_context;
    GridSwappedFn m_swapped;
    unsigned char* m_temp;
};

template <typename T> int Order(const void* a, const void* b)
{
    T x;
    T y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The high word (of type High), then the low word unsigned.
template <typename High> int OrderByWords(const void* a, const void* b)
{
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    const auto xHigh = static_cast<High>(x >> 32);
    const auto yHigh = static_cast<High>(y >> 32);
    if (xHigh != yHigh)
        return xHigh < yHigh ? -1 : 1;
    const auto xLow = static_cast<std::uint32_t>(x);
    const auto yLow = static_cast<std::uint32_t>(y);
    return xLow < yLow ? -1 : (yLow < xLow ? 1 : 0);
}

}  // namespace

void GridQuickSort(void* base, int count, int width, GridCompareFn compare, void* context, GridSwappedFn swapped)
{
    if (base == nullptr || compare == nullptr || count < 2 || width <= 0)
        return;
    unsigned char stackTemp[kStackElementBytes];
    std::unique_ptr<unsigned char[]> heapTemp;
    unsigned char* temp = stackTemp;
    if (width > kStackElementBytes) {
        heapTemp = std::make_unique<unsigned char[]>(static_cast<std::size_t>(width));
        temp = heapTemp.get();
    }
    Sorter(static_cast<unsigned char*>(base), width, compare, context, swapped, temp).Sort(count);
}

int CompareInt32(const void* a, const void* b)
{
    return Order<std::int32_t>(a, b);
}

int CompareUInt32(const void* a, const void* b)
{
    return Order<std::uint32_t>(a, b);
}

int CompareFloat(const void* a, const void* b)
{
    return Order<float>(a, b);
}

int CompareInt64(const void* a, const void* b)
{
    return OrderByWords<std::int32_t>(a, b);
}

int CompareUInt64(const void* a, const void* b)
{
    return OrderByWords<std::uint32_t>(a, b);
}
