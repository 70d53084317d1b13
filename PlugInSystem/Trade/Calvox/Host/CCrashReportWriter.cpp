/*
 * Collects report text in a fixed buffer and passes it to the file descriptor with plain write
 * calls. Every output method ends in Put, which empties the buffer when it is full. The first
 * failed write sets m_failed for good; later output is then discarded, so callers can write the
 * whole report and ask once at the end. The descriptor stays the caller's to close, after the
 * destructor's last flush.
 */
#include "Host/CCrashReportWriter.h"

#include "Host/CCrashText.h"

#include <unistd.h>

#include <cerrno>

namespace {

using Digits = CCrashText<2>;

// The code point of the UTF-8 sequence at text, and its length; a broken sequence is one byte
// standing for U+FFFD.
std::uint32_t DecodeUtf8(const unsigned char* text, std::size_t& length)
{
    const unsigned char lead = text[0];
    std::size_t need = 0;
    std::uint32_t code = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        need = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        need = 1;
        code = lead & 0x1F;
    } else {
        length = 1;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // The terminating zero is no continuation byte either, so a sequence broken off by the end
        // of the text stops here and nothing after the terminator is read.
        if ((text[i] & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 over 0x138 to 0x4E2D.
        code = (code << 6) | (text[i] & 0x3F);
    }
    length = need + 1;
    // Overlong forms and surrogates are not characters (and would make the reference invalid).
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // length already covers the whole sequence here, so a well-formed but forbidden one gives a
    // single U+FFFD.
    if (code < kSmallest[need] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0xFFFD;
    return code;
}

}  // namespace

void CCrashReportWriter::Put(char c)
{
    if (m_used == sizeof m_buffer)
        Flush();
    m_buffer[m_used++] = c;
}

void CCrashReportWriter::Char(char c)
{
    if (c == '\n')
        Put('\r');
    Put(c);
}

void CCrashReportWriter::Text(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        Char(*text);
}

void CCrashReportWriter::Tabs(int count)
{
    for (int i = 0; i < count; ++i)
        Put('\t');
}

void CCrashReportWriter::Escaped(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (p != nullptr && *p != 0) {
        const unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
            case '&': Text("&amp;"); break;
            case '<': Text("&lt;"); break;
            case '>': Text("&gt;"); break;
            case '"': Text("&quot;"); break;
            case '\'': Text("&apos;"); break;
            default: Put(c < 0x20 ? '?' : static_cast<char>(c)); break;
            }
            ++p;
            continue;
        }
        std::size_t length = 1;
        const std::uint32_t code = DecodeUtf8(p, length);
        Text("&#x");
        Hex(code);
        Put(';');
        p += length;
    }
}

void CCrashReportWriter::Dec(std::uint64_t value, int width)
{
    // The largest 64-bit value takes 20 decimal or 16 hex digits.
    char digits[24];
    const std::size_t n = Digits::FormatDec(digits, value, width);
    for (std::size_t i = 0; i < n; ++i)
        Put(digits[i]);
}

void CCrashReportWriter::Hex(std::uint64_t value, int width)
{
    char digits[24];
    const std::size_t n = Digits::FormatHex(digits, value, width);
    for (std::size_t i = 0; i < n; ++i)
        Put(digits[i]);
}

bool CCrashReportWriter::Flush()
{
    std::size_t done = 0;
    while (done < m_used && !m_failed) {
        const ssize_t n = ::write(m_fd, m_buffer + done, m_used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    // The buffer is emptied even after a failure; otherwise Put would find it still full and write
    // past its end.
    m_used = 0;
    return !m_failed;
}
