#pragma once

// The parameters of one login as the login dialog hands them over: 132 bytes of character
// fields, copied whole into the central object. The account record of the login takes its
// login kind, account text and password from here. Holds a password: wiped when it goes.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

inline constexpr std::size_t kLoginParamSize = 132;

class SLoginParam {
public:
    SLoginParam() = default;
    ~SLoginParam();
    SLoginParam(const SLoginParam&) = default;
    SLoginParam& operator=(const SLoginParam&) = default;

    // Fields as UTF-8; each is cut to its width minus one, but the account text, which may
    // fill its 65 bytes without terminator.
    void SetLoginKind(std::string_view kind);
    void SetLoginMarket(std::string_view market);
    void SetAccount(std::string_view account);
    void SetPassword(std::string_view password);
    void SetVerificationCode(std::string_view code);
    void SetVerificationId(std::string_view id);

    [[nodiscard]] std::span<const BYTE, 2> LoginKind() const { return Field<0, 2>(); }
    [[nodiscard]] std::span<const BYTE, 2> LoginMarket() const { return Field<2, 2>(); }
    [[nodiscard]] std::span<const BYTE, 65> Account() const { return Field<4, 65>(); }
    [[nodiscard]] std::span<const BYTE, 31> Password() const { return Field<69, 31>(); }
    [[nodiscard]] std::span<const BYTE, 11> VerificationCode() const { return Field<100, 11>(); }
    [[nodiscard]] std::span<const BYTE, 21> VerificationId() const { return Field<111, 21>(); }

    [[nodiscard]] std::span<const BYTE, kLoginParamSize> Bytes() const { return m_bytes; }

private:
    template <std::size_t Offset, std::size_t Size> [[nodiscard]] std::span<const BYTE, Size> Field() const
    {
        static_assert(Offset + Size <= kLoginParamSize);
        return std::span<const BYTE, Size>(m_bytes.data() + Offset, Size);
    }

    std::array<BYTE, kLoginParamSize> m_bytes{};
};
