/*
 * Reads a regular file forwards through one reusable buffer. Open checks type and size, Peek has
 * Fill top up the held bytes, and Skip consumes them. Errors met while reading stay in m_result
 * until Finish returns it, so a short Peek alone doesn't tell end of file from failure.
 */
#include "Platform/CFileWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat {

// At least 1, since with a window of 0 Finish would call Fill(0), which reads nothing, and loop
// forever.
CFileWindow::CFileWindow(std::size_t window) : m_window(std::max<std::size_t>(window, 1)) {}

CFileWindow::~CFileWindow()
{
    Close();
}

void CFileWindow::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

EReadResult CFileWindow::Open(const std::string& path, std::size_t maxBytes)
{
    Close();
    m_begin = m_end = m_total = 0;
    m_maxBytes = maxBytes;
    // Stays set if opening fails, so a later Peek gives an empty span and Finish returns the same
    // result.
    m_ended = true;
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return m_result = errno == ENOENT || errno == ENOTDIR ? EReadResult::Missing : EReadResult::Failed;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        m_result = EReadResult::Failed;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        m_result = EReadResult::TooLarge;
    else
        m_result = EReadResult::Read;
    if (m_result != EReadResult::Read)
        Close();
    m_ended = m_result != EReadResult::Read;
    return m_result;
}

void CFileWindow::Fill(std::size_t n)
{
    if (m_end - m_begin >= n || m_ended)
        return;
    // What is held moves to the front; a look wider than the window widens the buffer.
    if (m_begin != 0) {
        // With a window of 8 and [6, 8) held, Peek(4) moves 2 bytes to the front and reads up to 6
        // more.
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_buffer.size() < std::max(n, m_window))
        m_buffer.resize(std::max(n, m_window));
    while (m_end < n && !m_ended) {
        const ssize_t got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_ended = true;
            if (got < 0)
                m_result = EReadResult::Failed;
            break;
        }
        m_total += static_cast<std::size_t>(got);
        if (m_total > m_maxBytes) {
            // The file grew past what the reader takes while it was read.
            m_ended = true;
            m_result = EReadResult::TooLarge;
            // Drops the held bytes too, so Peek gives nothing more.
            m_end = m_begin;
            break;
        }
        m_end += static_cast<std::size_t>(got);
    }
}

std::span<const BYTE> CFileWindow::Peek(std::size_t n)
{
    Fill(n);
    return std::span<const BYTE>(m_buffer.data() + m_begin, std::min(n, m_end - m_begin));
}

void CFileWindow::Skip(std::size_t n)
{
    // Stops at the held bytes: Skip(10) with 4 held passes over 4.
    m_begin += std::min(n, m_end - m_begin);
}

EReadResult CFileWindow::Finish()
{
    // The unread rest is read and discarded, as only that reveals a late read error or growth past
    // the limit.
    while (!m_ended) {
        m_begin = m_end;
        Fill(m_window);
    }
    m_begin = m_end = 0;
    Close();
    return m_result;
}

}  // namespace plat
