/*
 * Appends text and numbers to a fixed character array, cutting whatever would pass its end. The
 * text, integer and double appends first build a printf format from width, precision and
 * alignment; AppendWithFormat then applies it at m_text + m_length, the place of the current
 * terminator. AppendChar fills that place directly, and the stream operators forward to the typed
 * appends. Every append therefore depends on m_length matching the text.
 */
#include "Common/Utility/CSafeStringBuffer.h"

#include "Common/Utility/SafeString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A built format is at most 49 characters ("%-2147483647.2147483647s" is 25).
constexpr int kFormatSize = 50;

// |width| without overflowing on INT_MIN.
long long Magnitude(int width)
{
    return std::llabs(static_cast<long long>(width));
}

void BuildIntegerFormat(char (&format)[kFormatSize], int width, bool zeroPad, const char* conversion)
{
    // Without a width there is nothing to fill, so zeroPad has no effect.
    if (width == 0) {
        SafeFormat(format, kFormatSize, kSafeTruncate, "%%%s", conversion);
        return;
    }
    // Width 6 with zeroPad and "d" builds "%06d", which prints 42 as 000042. Width -8 builds
    // "%-8d"; printf ignores the 0 flag beside "-", so left-aligned numbers are padded with
    // blanks.
    SafeFormat(format, kFormatSize, kSafeTruncate, "%%%s%s%lld%s", width < 0 ? "-" : "", zeroPad ? "0" : "",
               Magnitude(width), conversion);
}

}  // namespace

CSafeStringBuffer::CSafeStringBuffer(int capacity, char* externalBuffer)
{
    if (externalBuffer && capacity > 0) {
        m_text = externalBuffer;
        m_capacity = capacity;
    } else {
        // A capacity of zero or less still yields one byte, which holds only the terminator, so
        // such a buffer counts as full from the start.
        m_capacity = std::max(1, std::min(capacity, kMaxOwnedCapacity));
        m_text = new char[static_cast<std::size_t>(m_capacity)];
        m_owns = 1;
    }
    m_text[0] = '\0';
    m_text[m_capacity - 1] = '\0';
}

CSafeStringBuffer::~CSafeStringBuffer()
{
    if (m_owns)
        delete[] m_text;
    m_text = nullptr;
    m_capacity = 0;
    m_length = 0;
}

void CSafeStringBuffer::Empty()
{
    m_length = 0;
    m_text[0] = '\0';
}

CSafeStringBuffer& CSafeStringBuffer::Clear()
{
    Empty();
    return *this;
}

bool CSafeStringBuffer::PointsInside(const char* p) const
{
    // std::less gives a total order even for pointers into different objects.
    return p && !std::less<const char*>()(p, m_text) && std::less<const char*>()(p, m_text + m_capacity);
}

void CSafeStringBuffer::Assign(const char* text)
{
    if (text == m_text)
        return;
    if (PointsInside(text)) {  // a tail of our own text: move it to the front
        const std::size_t n = std::strlen(text);
        // The two ranges may overlap, hence memmove, and n + 1 takes the terminator along. With
        // "abcdef" in the buffer and text pointing at "def", the result is "def" with length 3.
        std::memmove(m_text, text, n + 1);
        m_length = static_cast<int>(n);
        return;
    }
    // A null text leaves the buffer empty, since the append ignores null.
    Empty();
    AppendFormatted(text);
}

void CSafeStringBuffer::AssignBuffer(const CSafeStringBuffer& other)
{
    if (&other == this)
        return;
    Empty();
    AppendFormatted(other.GetBuffer());
}

void CSafeStringBuffer::AppendWithFormat(const char* format, ...)
{
    if (IsFull())
        return;
    char* tail = m_text + m_length;
    va_list args;
    va_start(args, format);
    const int n = SafeFormatV(tail, m_capacity - m_length, static_cast<unsigned>(kSafeTruncate), format, args);
    va_end(args);
    // -1 means cut (or refused, which leaves the tail empty): what is there was written.
    const int written = n >= 0 ? n : static_cast<int>(std::strlen(tail));
    m_length += written;
    if (m_length >= m_capacity) {
        m_length = m_capacity - 1;
        m_text[m_length] = '\0';
    }
}

void CSafeStringBuffer::AppendFormatted(const char* text, int width, int precision, bool flipAlign)
{
    if (!text || IsFull())
        return;
    if (PointsInside(text)) {  // our own text would be overwritten while it is read
        // The copy lies outside the buffer, so the nested call takes the ordinary path. A buffer
        // holding "ab" appended to itself becomes "abab" if there is room.
        const std::string copy(text);
        AppendFormatted(copy.c_str(), width, precision, flipAlign);
        return;
    }
    // Width -6 gives "%-6s", or "%6s" with flipAlign; width 6 with flipAlign gives "%-6s". The
    // sign lives only in this flag, as Magnitude drops it.
    const bool left = (width < 0 && !flipAlign) || (width > 0 && flipAlign);
    const char* align = left ? "-" : "";
    char format[kFormatSize];
    // In printf a precision of 0 would print no text, so 0 and below leave it out and the whole
    // text is printed.
    if (precision <= 0) {
        if (width == 0)
            SafeFormat(format, kFormatSize, kSafeTruncate, "%%s");
        else
            SafeFormat(format, kFormatSize, kSafeTruncate, "%%%s%llds", align, Magnitude(width));
    } else {
        if (width == 0)
            SafeFormat(format, kFormatSize, kSafeTruncate, "%%.%ds", precision);
        else
            SafeFormat(format, kFormatSize, kSafeTruncate, "%%%s%lld.%ds", align, Magnitude(width), precision);
    }
    // The text goes in as an argument, not as the format, so percent signs in it are printed as
    // they are.
    AppendWithFormat(format, text);
}

void CSafeStringBuffer::AppendInt(int value, int width, bool zeroPad)
{
    char format[kFormatSize];
    BuildIntegerFormat(format, width, zeroPad, "d");
    AppendWithFormat(format, value);
}

void CSafeStringBuffer::AppendUInt(unsigned value, int width, bool zeroPad)
{
    char format[kFormatSize];
    BuildIntegerFormat(format, width, zeroPad, "u");
    AppendWithFormat(format, value);
}

void CSafeStringBuffer::AppendInt64(std::int64_t value, int width, bool zeroPad)
{
    char format[kFormatSize];
    // I64d is the Windows printf spelling for a 64-bit integer.
    BuildIntegerFormat(format, width, zeroPad, "I64d");
    AppendWithFormat(format, static_cast<long long>(value));
}

void CSafeStringBuffer::AppendDouble(double value, int width, int decimals)
{
    char format[kFormatSize];
    const char* minus = width < 0 ? "-" : "";
    if (width == 0) {
        if (decimals >= 0)
            SafeFormat(format, kFormatSize, kSafeTruncate, "%%.%dlf", decimals);
        else
            SafeFormat(format, kFormatSize, kSafeTruncate, "%%lf");
    } else if (decimals >= 0) {
        // Width -10 with 2 decimals builds "%-10.2lf".
        SafeFormat(format, kFormatSize, kSafeTruncate, "%%%s%lld.%dlf", minus, Magnitude(width), decimals);
    } else {
        SafeFormat(format, kFormatSize, kSafeTruncate, "%%%s%lldlf", minus, Magnitude(width));
    }
    AppendWithFormat(format, value);
}

void CSafeStringBuffer::AppendPercent(double ratio)
{
    AppendWithFormat("%.2lf%%", ratio * 100.0);
}

void CSafeStringBuffer::AppendChar(char c, int n)
{
    if (n <= 0 || IsFull())
        return;
    // One byte stays reserved for the terminator: capacity 10 with length 7 leaves room for 2, so
    // a request for 5 characters writes 2.
    const int room = m_capacity - 1 - m_length;
    const int count = std::min(n, room);
    std::memset(m_text + m_length, c, static_cast<std::size_t>(count));
    m_length += count;
    m_text[m_length] = '\0';
}

CSafeStringBuffer& CSafeStringBuffer::operator<<(long long value)
{
    AppendInt64(value);
    return *this;
}

CSafeStringBuffer& CSafeStringBuffer::operator<<(long value)
{
    // long is 32 or 64 bits wide depending on the platform; the 64-bit append holds both.
    AppendInt64(value);
    return *this;
}

CSafeStringBuffer& CSafeStringBuffer::operator<<(int value)
{
    AppendInt(value);
    return *this;
}

CSafeStringBuffer& CSafeStringBuffer::operator<<(const char* text)
{
    AppendFormatted(text);
    return *this;
}

CSafeStringBuffer& CSafeStringBuffer::operator<<(const CSafeStringBuffer& other)
{
    AppendFormatted(other.GetBuffer());
    return *this;
}

CSafeStringBuffer& CSafeStringBuffer::operator<<(double value)
{
    // With the initial m_defaultDecimals of 2, 1.5 becomes "1.50", while AppendDouble called
    // without decimals gives "1.500000".
    AppendDouble(value, 0, m_defaultDecimals);
    return *this;
}
