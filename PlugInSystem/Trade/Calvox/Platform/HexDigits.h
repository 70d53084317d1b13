#pragma once

// Hexadecimal digits as the stored formats write them (profile struct values, deployment
// keys, the channel's number texts): either case is read.
namespace plat {

// The digits by value, for writing: the stored formats and the channel write capitals, the
// crash report small letters.
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// The digit's value, or -1 for anything that is not a hexadecimal digit.
[[nodiscard]] constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace plat
