#pragma once

// The floor the export benchmarks measure against: the bytes, made beforehand, written to a
// scratch file of the benchmark's own in one fwrite (no user's file is ever replaced here).
#include <cstdio>
#include <string>

inline bool WritePlainScratchFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && whole;
}
