#pragma once

// Writes the crash report after a fault: only system calls, no allocation, its own number
// formatting. The report keeps the line ends a text-mode file of the report's origin has: a
// line feed is written as carriage return and line feed, a lone carriage return stays one.
#include <cstddef>
#include <cstdint>

class CCrashReportWriter {
public:
    explicit CCrashReportWriter(int fd) : m_fd(fd) {}
    ~CCrashReportWriter() { Flush(); }
    CCrashReportWriter(const CCrashReportWriter&) = delete;
    CCrashReportWriter& operator=(const CCrashReportWriter&) = delete;

    // Text of the report's own making, bytes as they are (the code page's).
    void Text(const char* text);
    // A value of an attribute: '&', '<', '>', '"' and '\'' as entities; characters outside
    // ASCII (the UTF-8 of a path) as character references, which every code page can hold;
    // control characters as '?'.
    void Escaped(const char* text);
    void Char(char c);
    void Dec(std::uint64_t value, int width = 0);
    void Hex(std::uint64_t value, int width = 0);
    void Tabs(int count);

    bool Flush();
    [[nodiscard]] bool Failed() const { return m_failed; }

private:
    void Put(char c);

    int m_fd;
    bool m_failed = false;
    std::size_t m_used = 0;
    char m_buffer[4096];
};
