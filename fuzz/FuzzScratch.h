#pragma once

// A private folder for the targets that read files, made once per process (libFuzzer's jobs
// are processes of their own) in memory when the machine has /dev/shm, and removed at exit.
// Its name is short because a Unix socket's path inside it must fit in 108 bytes.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

inline const std::string& FuzzScratchFolder()
{
    static const std::string folder = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/cf-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern + "/";
    }();
    return folder;
}
