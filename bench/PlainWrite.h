#pragma once

// The floors the export and store benchmarks measure against, on scratch files of the
// benchmark's own (no user's file is ever replaced here): the bytes, made beforehand, written in
// one call; and the same bytes given the duty of a safe replace, as the program's every
// replaced file has: written to a file beside the target, flushed to disk, renamed over the
// target and the folder flushed, with plain system calls.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

inline bool WritePlainScratchFile(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && whole;
}

inline bool ReplaceScratchFileSafely(const std::string& path, std::string_view bytes)
{
    const std::string beside = path + ".new";
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool flushed = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !flushed || ::rename(beside.c_str(), path.c_str()) != 0)
        return false;
    const std::size_t slash = path.rfind('/');
    const int folder = ::open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
