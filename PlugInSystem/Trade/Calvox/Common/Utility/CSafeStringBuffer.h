#pragma once

// A fixed-capacity text builder that never overflows: what does not fit is cut off and the
// text stays terminated. Built over a caller's array (no heap traffic for texts of known
// maximum size: a 301-byte line, a 2,048-byte request text) or over an owned block.
// Appends use the Windows printf dialect of SafeFormat; widths count bytes.
#include <cstdint>

class CSafeStringBuffer {
public:
    // Owned blocks are capped so that a wrong size cannot ask for an absurd allocation.
    static constexpr int kMaxOwnedCapacity = 512000;

    // Writes into externalBuffer (not owned) when it is given and capacity > 0; otherwise
    // owns max(1, min(capacity, kMaxOwnedCapacity)) bytes.
    explicit CSafeStringBuffer(int capacity, char* externalBuffer = nullptr);
    ~CSafeStringBuffer();
    CSafeStringBuffer(const CSafeStringBuffer&) = delete;
    CSafeStringBuffer& operator=(const CSafeStringBuffer&) = delete;

    void Empty();
    CSafeStringBuffer& Clear();
    void Assign(const char* text);
    void AssignBuffer(const CSafeStringBuffer& other);

    [[nodiscard]] const char* GetBuffer() const { return m_text; }
    [[nodiscard]] int GetLength() const { return m_length; }
    [[nodiscard]] int GetCapacity() const { return m_capacity; }
    [[nodiscard]] int GetDefaultDecimals() const { return m_defaultDecimals; }
    void SetDefaultDecimals(int decimals) { m_defaultDecimals = decimals; }

    // width: minimum columns, negative = left-aligned (flipAlign swaps the alignment);
    // precision > 0: at most that many characters of text. Nothing for a null text.
    void AppendFormatted(const char* text, int width = 0, int precision = 0, bool flipAlign = false);
    // Negative width left-aligns in |width| columns; zeroPad pads with zeros.
    void AppendInt(int value, int width = 0, bool zeroPad = false);
    void AppendUInt(unsigned value, int width = 0, bool zeroPad = false);
    void AppendInt64(std::int64_t value, int width = 0, bool zeroPad = false);
    // Fixed-point; decimals < 0 means the format's default precision (6).
    void AppendDouble(double value, int width = 0, int decimals = -1);
    // ratio × 100 with two decimals and "%".
    void AppendPercent(double ratio);
    // c, n times, stopping when the buffer is full.
    void AppendChar(char c, int n = 1);

    CSafeStringBuffer& operator<<(long long value);
    CSafeStringBuffer& operator<<(long value);
    CSafeStringBuffer& operator<<(int value);
    CSafeStringBuffer& operator<<(const char* text);
    CSafeStringBuffer& operator<<(const CSafeStringBuffer& other);
    CSafeStringBuffer& operator<<(double value);

private:
    [[nodiscard]] bool IsFull() const { return m_length >= m_capacity - 1; }
    [[nodiscard]] bool PointsInside(const char* p) const;
    // Applies a built format to the free part of the buffer, cutting what does not fit.
    void AppendWithFormat(const char* format, ...);

    char* m_text = nullptr;
    int m_length = 0;
    int m_capacity = 0;
    int m_owns = 0;
    int m_defaultDecimals = 2;
};
