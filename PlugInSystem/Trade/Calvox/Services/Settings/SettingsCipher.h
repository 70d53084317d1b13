#pragma once

// The cipher of the enciphered settings files (Connect.ini, and DataListCfg.xml when it is not
// plain text): AES-128-CBC over the whole file, one chain from a fixed initial vector, the
// last block filled with zero bytes; the key is the MD5 digest of a key text. Key text and
// vector belong to the deployment (section SettingsCipher of Settings/Deployment.ini), never
// to the program, so an installation without them reads no enciphered file.
#include "Services/Settings/Aes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CDeploymentSettings;

inline constexpr std::string_view kSettingsCipherSection = "SettingsCipher";
inline constexpr std::string_view kSettingsCipherKeyTextKey = "KeyText";
inline constexpr std::string_view kSettingsCipherIvKey = "IV";

struct SSettingsCipherKey {
    std::string keyText;                   // printable ASCII; its MD5 digest is the AES key
    std::array<BYTE, kAesBlockSize> iv{};  // the same for reading and writing
    ~SSettingsCipherKey();                 // wipes both
};

// The key of a deployment file; nothing (with the reason in error) when the key text is
// missing or not printable ASCII, or the vector is not 32 hex digits.
[[nodiscard]] std::optional<SSettingsCipherKey> LoadSettingsCipherKey(const CDeploymentSettings& deployment,
                                                                      std::string* error = nullptr);
// The installation's key (Settings/Deployment.ini beside the program).
[[nodiscard]] std::optional<SSettingsCipherKey> LoadSettingsCipherKey(std::string* error = nullptr);

// What a settings file's plain text is, as its writer makes it.
enum class ESettingsText {
    Whole,      // text that ends where its writer ended it
    NotBlocks,  // (enciphered) the size is not a whole number of blocks
    BadFill,    // (enciphered) zero bytes other than the fill of the last block
    NotText,    // control characters, or bytes that are neither the code page's nor UTF-8
    CutShort,   // an INI text that stops inside a line, an XML text that does not close
};

// Checks a plain settings text: printable text in the code page (or UTF-8, as an XML file may
// be) with tabs and line ends, and whole: an XML text (it starts with '<') parses, any other
// text ends with a line end. Text after the last line end would never be read, and a wrong
// key deciphers to noise that fails these checks (see DecipherSettingsFile).
[[nodiscard]] ESettingsText CheckSettingsText(std::string_view text);

// Deciphers an enciphered settings file in place and checks what comes out: the fill of the
// last block (fewer than 16 zero bytes, and no zero byte before it) is removed, and the text
// must pass CheckSettingsText. On anything but Whole, data is left as it was read. The format
// has no check value; a wrong key is told by its noise: a file of one block passes the checks
// by chance about once in 3,000 keys, one of two blocks once in 80,000, and each further block
// makes it some 20 times rarer (a Connect.ini of a few hundred bytes: never in practice).
[[nodiscard]] ESettingsText DecipherSettingsFile(std::string& data, const SSettingsCipherKey& key);

// Deciphers the whole blocks of data in place; a trailing part shorter than a block stays as
// it is. The overloads without a key use the installation's and fail, leaving data as it
// was, when it has none.
[[nodiscard]] bool EncodeCfgDecrypt(std::string& data, const SSettingsCipherKey& key);
[[nodiscard]] bool EncodeCfgDecrypt(std::string& data);

// out becomes the ciphertext of text: its length rounded up to a multiple of 16 (an empty
// text gives an empty ciphertext).
[[nodiscard]] bool EncodeCfgEncrypt(std::string_view text, std::string* out, const SSettingsCipherKey& key);
[[nodiscard]] bool EncodeCfgEncrypt(std::string_view text, std::string* out);
