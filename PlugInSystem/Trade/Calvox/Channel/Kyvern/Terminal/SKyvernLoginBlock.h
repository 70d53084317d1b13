#pragma once

// What the caller gives for a login (SetLoginInfo), kept by the helper and turned into the
// login packet on the connection's worker. Each text is cut at its bound when stored.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <string>

struct SKyvernLoginBlock {
    // Bounds in bytes of the stored texts; cuts fall on character boundaries.
    static constexpr std::size_t kMaxLoginKind = 50;  // only the first character is sent
    static constexpr std::size_t kMaxAccount = 50;
    static constexpr std::size_t kMaxPassword = 255;
    static constexpr std::size_t kMaxLoginMarket = 50;       // only the first character is sent
    static constexpr std::size_t kMaxVerificationCode = 50;  // 8 are sent
    static constexpr std::size_t kMaxVerificationId = 20;

    std::string loginKind;
    std::string account;
    std::string password;
    std::string loginMarket;
    int reserved = 0;
    std::string verificationCode;
    std::array<BYTE, 16> block16{};  // the caller's client-files digest
    std::string verificationId;

    SKyvernLoginBlock() = default;
    SKyvernLoginBlock(const SKyvernLoginBlock&) = default;
    SKyvernLoginBlock& operator=(const SKyvernLoginBlock&) = default;
    // The password and the verification code are wiped with their owner.
    ~SKyvernLoginBlock();

    // The bounded copies of SetLoginInfo. Nothing when loginKind, loginMarket, account,
    // password, verificationCode or block16 is null; a null verificationId is empty.
    [[nodiscard]] static bool FromCaller(const char* loginKind, const char* loginMarket, const char* account,
                                         const char* password, int reserved, const char* verificationCode,
                                         const char* verificationId, const void* block16, SKyvernLoginBlock& out);
};
