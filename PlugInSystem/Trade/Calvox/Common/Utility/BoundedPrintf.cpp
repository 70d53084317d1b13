/*
 * Walks a format string once and appends each piece to an Output, which counts everything but
 * stores only what fits. Literal runs are copied; a conversion is parsed into a Conversion, then a
 * Print helper takes its argument and either rebuilds a small glibc pattern for snprintf or pads
 * the text itself. The helpers advance one shared va_list, so they must take their arguments in
 * format order and with the right types. A helper that returns false ends the walk, and the buffer
 * is emptied.
 */
#include "Common/Utility/BoundedPrintf.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// Collects the output: bytes past cap - 1 are counted but not written.
class Output {
public:
    // A null destination gets capacity 0, so nothing is written and only the length is counted.
    Output(char* dst, std::size_t cap) : m_dst(dst), m_cap(dst ? cap : 0) {}

    void Put(const char* text, std::size_t n)
    {
        // The test keeps m_cap - 1 - m_len from wrapping below zero. With a capacity of 4 and "ab"
        // stored, putting "cde" copies one byte and the length becomes 5.
        if (m_len < m_cap)
            std::memcpy(m_dst + m_len, text, std::min(n, m_cap - 1 - m_len));
        m_len += n;
    }

    void Fill(char c, std::size_t n)
    {
        if (m_len < m_cap)
            std::memset(m_dst + m_len, c, std::min(n, m_cap - 1 - m_len));
        m_len += n;
    }

    // snprintf of one conversion straight into the free part of the buffer.
    template <typename T> bool Print(const char* pattern, T value)
    {
        // snprintf accepts a null buffer of size 0 and still returns the full length. Where there
        // is room it writes its own terminator, which the next piece overwrites.
        char* tail = m_len < m_cap ? m_dst + m_len : nullptr;
        const std::size_t room = m_len < m_cap ? m_cap - m_len : 0;
        const int n = std::snprintf(tail, room, pattern, value);
        if (n < 0)
            return false;
        m_len += static_cast<std::size_t>(n);
        return true;
    }

    void Finish()
    {
        // The length may lie past the buffer, so the terminator then takes the last byte: capacity
        // 4 with 6 characters counted ends at index 3.
        if (m_cap > 0)
            m_dst[std::min(m_len, m_cap - 1)] = '\0';
    }

    [[nodiscard]] std::size_t Length() const { return m_len; }

private:
    char* m_dst;
    std::size_t m_cap;
    std::size_t m_len = 0;
};

enum class LengthModifier { None, Char, Short, Long, LongLong, LongDouble, IntMax, Size, PtrDiff, Int32, Wide };

struct Conversion {
    bool minus = false;
    bool plus = false;
    bool space = false;
    bool hash = false;
    bool zero = false;
    bool hasWidth = false;
    int width = 0;
    bool hasPrecision = false;
    int precision = 0;
    LengthModifier length = LengthModifier::None;
    char conv = '\0';
};

int ReadNumber(const char*& p)
{
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        // Clamped after each digit, so a long run of digits cannot overflow: INT_MAX * 10 + 9
        // still fits in a long long.
        value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
        ++p;
    }
    return static_cast<int>(value);
}

LengthModifier ReadLength(const char*& p)
{
    // The longer prefixes are tested before the lone 'I', which would otherwise leave the '6' of
    // "%I64d" to be read as the conversion.
    if (std::strncmp(p, "I64", 3) == 0) {
        p += 3;
        return LengthModifier::LongLong;
    }
    if (std::strncmp(p, "I32", 3) == 0) {
        p += 3;
        return LengthModifier::Int32;
    }
    switch (*p) {
    case 'I': ++p; return LengthModifier::Size;
    case 'h':
        ++p;
        if (*p == 'h') {
            ++p;
            return LengthModifier::Char;
        }
        return LengthModifier::Short;
    case 'l':
        ++p;
        if (*p == 'l') {
            ++p;
            return LengthModifier::LongLong;
        }
        return LengthModifier::Long;
    case 'q': ++p; return LengthModifier::LongLong;
    case 'L': ++p; return LengthModifier::LongDouble;
    case 'j': ++p; return LengthModifier::IntMax;
    case 'z': ++p; return LengthModifier::Size;
    case 't': ++p; return LengthModifier::PtrDiff;
    case 'w': ++p; return LengthModifier::Wide;
    default: return LengthModifier::None;
    }
}

// Rebuilds one conversion for glibc with the given length text ("ll", "" ...).
void BuildPattern(const Conversion& c, const char* length, char conv, char (&pattern)[64])
{
    // The pattern needs at most 31 of the 64 bytes: '%', five flags, 10 digits of width, '.' and
    // 10 digits of precision, two length letters, the conversion and the terminator.
    char* out = pattern;
    *out++ = '%';
    if (c.minus)
        *out++ = '-';
    if (c.plus)
        *out++ = '+';
    if (c.space)
        *out++ = ' ';
    if (c.hash)
        *out++ = '#';
    if (c.zero)
        *out++ = '0';
    if (c.hasWidth)
        out += std::snprintf(out, 12, "%d", c.width);
    if (c.hasPrecision)
        out += std::snprintf(out, 13, ".%d", c.precision);
    while (*length)
        *out++ = *length++;
    *out++ = conv;
    *out = '\0';
}

const char* GlibcLength(LengthModifier m)
{
    switch (m) {
    case LengthModifier::Char: return "hh";
    case LengthModifier::Short: return "h";
    case LengthModifier::Long: return "l";
    case LengthModifier::LongLong:
    case LengthModifier::LongDouble: return "ll";
    case LengthModifier::IntMax: return "j";
    case LengthModifier::Size: return "z";
    case LengthModifier::PtrDiff: return "t";
    // Int32 needs no length text, since int is already 32 bits wide. The 'I' itself must not reach
    // glibc, which reads it as a flag.
    default: return "";
    }
}

// The type given to va_arg must match the pattern's length text and the argument passed, or this
// and later arguments are misread. Char and Short arrive promoted to int, so they use the default
// case and snprintf narrows them by "hh" or "h".
bool PrintSigned(Output& out, const Conversion& c, va_list& args)
{
    char pattern[64];
    BuildPattern(c, GlibcLength(c.length), c.conv, pattern);
    switch (c.length) {
    case LengthModifier::Long: return out.Print(pattern, va_arg(args, long));
    case LengthModifier::LongLong:
    case LengthModifier::LongDouble: return out.Print(pattern, va_arg(args, long long));
    case LengthModifier::IntMax: return out.Print(pattern, va_arg(args, std::intmax_t));
    case LengthModifier::Size:
    case LengthModifier::PtrDiff: return out.Print(pattern, va_arg(args, std::ptrdiff_t));
    default: return out.Print(pattern, va_arg(args, int));
    }
}

bool PrintUnsigned(Output& out, const Conversion& c, va_list& args)
{
    char pattern[64];
    BuildPattern(c, GlibcLength(c.length), c.conv, pattern);
    switch (c.length) {
    case LengthModifier::Long: return out.Print(pattern, va_arg(args, unsigned long));
    case LengthModifier::LongLong:
    case LengthModifier::LongDouble: return out.Print(pattern, va_arg(args, unsigned long long));
    case LengthModifier::IntMax: return out.Print(pattern, va_arg(args, std::uintmax_t));
    case LengthModifier::Size:
    case LengthModifier::PtrDiff: return out.Print(pattern, va_arg(args, std::size_t));
    default: return out.Print(pattern, va_arg(args, unsigned));
    }
}

bool PrintFloating(Output& out, const Conversion& c, va_list& args)
{
    char pattern[64];
    // Only 'L' changes the argument's type here. A float arrives promoted to double, so "%f" and
    // "%lf" read the same.
    if (c.length == LengthModifier::LongDouble) {
        BuildPattern(c, "L", c.conv, pattern);
        return out.Print(pattern, va_arg(args, long double));
    }
    BuildPattern(c, "", c.conv, pattern);
    return out.Print(pattern, va_arg(args, double));
}

// Texts and characters are padded here: the '0' flag pads them with zeros ("%02s" of "1" is "01").
void PrintPadded(Output& out, const Conversion& c, const char* text, std::size_t n)
{
    const std::size_t width = c.hasWidth ? static_cast<std::size_t>(c.width) : 0;
    // Width 5 with "ab" gives a pad of 3; the comparison avoids a wrap when the text is longer
    // than the width.
    const std::size_t pad = width > n ? width - n : 0;
    // '-' wins over '0', so zeros are never added after a text.
    if (c.minus) {
        out.Put(text, n);
        out.Fill(' ', pad);
    } else {
        out.Fill(c.zero ? '0' : ' ', pad);
        out.Put(text, n);
    }
}

bool IsWide(const Conversion& c)
{
    return c.length == LengthModifier::Long || c.length == LengthModifier::Wide || c.conv == 'S' || c.conv == 'C';
}

bool PrintText(Output& out, const Conversion& c, va_list& args)
{
    // Wide text goes through snprintf, which converts it by the current locale; a character it
    // cannot convert makes the whole call fail.
    if (IsWide(c)) {
        char pattern[64];
        BuildPattern(c, "l", static_cast<char>(c.conv == 'S' ? 's' : c.conv), pattern);
        return out.Print(pattern, va_arg(args, const wchar_t*));
    }
    const char* text = va_arg(args, const char*);
    if (!text)
        text = "(null)";
    // With a precision the text may lack a terminator, so strlen must not run on it: "%.3s" reads
    // at most 3 bytes.
    const std::size_t n = c.hasPrecision ? strnlen(text, static_cast<std::size_t>(c.precision)) : std::strlen(text);
    PrintPadded(out, c, text, n);
    return true;
}

bool PrintChar(Output& out, const Conversion& c, va_list& args)
{
    if (IsWide(c)) {
        char pattern[64];
        BuildPattern(c, "l", 'c', pattern);
        return out.Print(pattern, static_cast<wint_t>(va_arg(args, unsigned)));
    }
    // Put by length and not as a string, so a '\0' character still counts as output.
    const char ch = static_cast<char>(va_arg(args, int));
    PrintPadded(out, c, &ch, 1);
    return true;
}

bool PrintPointer(Output& out, const Conversion& c, va_list& args)
{
    char pattern[64];
    BuildPattern(c, "", 'p', pattern);
    return out.Print(pattern, va_arg(args, void*));
}

}  // namespace

int BoundedVPrintf(char* dst, std::size_t cap, const char* format, va_list args)
{
    Output out(dst, cap);
    if (!format)
        return -1;
    // va_list is an array type on some ABIs; a copy gives the helpers one lvalue to advance.
    va_list ap;
    va_copy(ap, args);
    const char* p = format;
    bool ok = true;
    while (*p && ok) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            const std::size_t n = next ? static_cast<std::size_t>(next - p) : std::strlen(p);
            out.Put(p, n);
            p += n;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out.Put("%", 1);
            ++p;
            continue;
        }
        Conversion c;
        // Flags may repeat and come in any order. A '0' is a flag only before the width starts:
        // "%05d" gives the zero flag and width 5.
        for (;; ++p) {
            if (*p == '-')
                c.minus = true;
            else if (*p == '+')
                c.plus = true;
            else if (*p == ' ')
                c.space = true;
            else if (*p == '#')
                c.hash = true;
            else if (*p == '0')
                c.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            const int w = va_arg(ap, int);
            c.hasWidth = true;
            if (w < 0) {
                c.minus = true;
                // A negative '*' width means left-aligned: -5 becomes '-' and 5. INT_MIN has no
                // positive counterpart in int, so INT_MAX stands in.
                c.width = w == INT_MIN ? INT_MAX : -w;
            } else {
                c.width = w;
            }
        } else if (*p >= '1' && *p <= '9') {
            c.hasWidth = true;
            c.width = ReadNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                const int precision = va_arg(ap, int);
                // A negative '*' precision counts as none given, while a '.' without digits means
                // precision 0.
                c.hasPrecision = precision >= 0;
                c.precision = std::max(precision, 0);
            } else {
                c.hasPrecision = true;
                c.precision = ReadNumber(p);
            }
        }
        c.length = ReadLength(p);
        c.conv = *p;
        if (c.conv == '\0') {  // unfinished conversion at the end: kept as text
            out.Put(start, static_cast<std::size_t>(p - start));
            break;
        }
        ++p;
        switch (c.conv) {
        case 'd':
        case 'i': ok = PrintSigned(out, c, ap); break;
        case 'u':
        case 'o':
        case 'x':
        case 'X': ok = PrintUnsigned(out, c, ap); break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': ok = PrintFloating(out, c, ap); break;
        case 's':
        case 'S': ok = PrintText(out, c, ap); break;
        case 'c':
        case 'C': ok = PrintChar(out, c, ap); break;
        case 'p': ok = PrintPointer(out, c, ap); break;
        case 'n': ok = false; break;  // writing through a format is never allowed
        // An unknown conversion is copied as written and takes no argument; a '*' in it has
        // already taken one.
        default: out.Put(start, static_cast<std::size_t>(p - start)); break;
        }
    }
    va_end(ap);
    // A length above INT_MAX does not fit the return type. Failure here leaves an empty string,
    // not a partial text.
    if (!ok || out.Length() > static_cast<std::size_t>(INT_MAX)) {
        if (dst && cap > 0)
            dst[0] = '\0';
        return -1;
    }
    out.Finish();
    return static_cast<int>(out.Length());
}
