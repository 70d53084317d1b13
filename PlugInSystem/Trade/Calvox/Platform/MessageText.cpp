/*
 * Stores a text in a single heap block, a 4-byte length followed by the characters and a
 * terminator, and passes around the address of the first character as an LPARAM. Reading and
 * freeing step back from that address to the length, so they work only on values made here. The
 * view that reading returns points into the block and ends with it.
 */
#include "Platform/MessageText.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <new>

namespace plat {
namespace {

// The length in bytes stands in the 4 bytes before the first character.
using LengthPrefix = std::uint32_t;

char16_t* Characters(LPARAM text)
{
    return reinterpret_cast<char16_t*>(text);
}

LengthPrefix* Prefix(LPARAM text)
{
    return reinterpret_cast<LengthPrefix*>(text) - 1;
}

}  // namespace

LPARAM AllocMessageText(std::u16string_view text)
{
    const std::size_t bytes = text.size() * sizeof(char16_t);
    // For "AB" this is 4 bytes of length, 4 of text and 2 of terminator; the stored length is 4,
    // without the terminator.
    auto* block = static_cast<LengthPrefix*>(::operator new(sizeof(LengthPrefix) + bytes + sizeof(char16_t)));
    *block = static_cast<LengthPrefix>(bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + 1);
    if (bytes != 0)
        std::memcpy(chars, text.data(), bytes);
    chars[text.size()] = u'\0';
    return reinterpret_cast<LPARAM>(chars);
}

LPARAM AllocMessageTextUtf8(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return AllocMessageText(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

std::u16string_view MessageText(LPARAM text)
{
    if (text == 0)
        return {};
    return std::u16string_view(Characters(text), *Prefix(text) / sizeof(char16_t));
}

std::string MessageTextUtf8(LPARAM text)
{
    const std::u16string_view chars = MessageText(text);
    return QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size())).toStdString();
}

void FreeMessageText(LPARAM text)
{
    // Deletion needs the address operator new returned, which is the length's, not the first
    // character's.
    if (text != 0)
        ::operator delete(Prefix(text));
}

}  // namespace plat
