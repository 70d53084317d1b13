#pragma once

// A file read front to back through a buffer of its own: a reader looks at the next bytes,
// takes what it used and looks again. A large file so passes through a buffer the processor's
// cache holds, where a whole-file read would copy every byte out to memory and back once more
// before the reader saw it. The buffer is kept from one file to the next.
#include "Platform/FileIo.h"
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace plat {

class PLATFORM_API CFileWindow {
public:
    static constexpr std::size_t kDefaultWindow = 256 * 1024;

    explicit CFileWindow(std::size_t window = kDefaultWindow);
    ~CFileWindow();
    CFileWindow(const CFileWindow&) = delete;
    CFileWindow& operator=(const CFileWindow&) = delete;

    // Opens path, closing a file open before: Read when it is a regular file of at most
    // maxBytes, which Peek then reads.
    [[nodiscard]] EReadResult Open(const std::string& path, std::size_t maxBytes);
    // The next n bytes, or fewer where the file ends first or a read fails (Finish tells
    // which). Valid until the next call.
    [[nodiscard]] std::span<const BYTE> Peek(std::size_t n);
    // Passes over n bytes of what Peek gave.
    void Skip(std::size_t n);
    // Reads to the end and closes the file: Read when every byte was read and the file, grown
    // or not, held at most maxBytes.
    [[nodiscard]] EReadResult Finish();

private:
    // Reads until at least n bytes are held, the file ends or a read fails.
    void Fill(std::size_t n);
    void Close();

    std::size_t m_window;
    std::vector<BYTE> m_buffer;
    std::size_t m_begin = 0;  // the held bytes are [m_begin, m_end)
    std::size_t m_end = 0;
    std::size_t m_total = 0;  // bytes read from the file
    std::size_t m_maxBytes = 0;
    int m_fd = -1;
    bool m_ended = false;
    EReadResult m_result = EReadResult::Missing;
};

}  // namespace plat
