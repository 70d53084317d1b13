/*
 * Reads and writes registry texts through the platform's store; clearing a value is a write of
 * empty text, so it too needs an existing key.
 */
#include "Business/Corvana/Lookups/RegistryText.h"

#include "Platform/GbkCodec.h"
#include "Platform/RegistryStore.h"

#include <utility>

std::string ReadRegistryString(const std::string& key, const std::string& valueName)
{
    auto text = plat::RegGetString(key, valueName);
    // The limit counts GBK bytes: 130 two-byte characters make 260 and pass, 131 are refused
    // whole, not cut.
    if (!text || plat::Utf8ToGbk(*text).size() > kRegistryTextBytes)
        return {};
    return *std::move(text);
}

BOOL WriteRegistryString(const std::string& key, const std::string& valueName, const std::string& text)
{
    if (!plat::RegKeyExists(key))
        return FALSE;
    return plat::RegSetString(key, valueName, text) ? TRUE : FALSE;
}

BOOL ClearRegistryString(const std::string& key, const std::string& valueName)
{
    return WriteRegistryString(key, valueName, std::string());
}
