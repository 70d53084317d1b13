#pragma once

// Hashing and comparing of the text keys of CMapT. Hash values never leave the process and no
// order of iteration depends on them, so any deterministic hash of the key's bytes will do.
#include <cstdint>
#include <cstring>
#include <string_view>

template <class ARG_KEY> struct FHaskKey;

template <> struct FHaskKey<std::string_view> {
    // FNV-1a: keys are short column names and codes; this is cheap and spreads them well.
    [[nodiscard]] static std::uint32_t Hash(std::string_view key) noexcept
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : key) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return hash;
    }

    [[nodiscard]] static bool Equal(std::string_view stored, std::string_view key) noexcept { return stored == key; }
};

// Keys handed over as C texts; a null key hashes and compares like the empty text.
template <> struct FHaskKey<const char*> {
    [[nodiscard]] static std::uint32_t Hash(const char* key) noexcept
    {
        return FHaskKey<std::string_view>::Hash(key != nullptr ? std::string_view(key) : std::string_view());
    }

    [[nodiscard]] static bool Equal(const char* stored, const char* key) noexcept
    {
        return std::strcmp(stored != nullptr ? stored : "", key != nullptr ? key : "") == 0;
    }
};
