/*
 * Converts settings files between enciphered and plain form and judges whether the result is whole
 * text. A key comes from the deployment file, is scheduled for one direction and serves a single
 * CBC run. DecipherSettingsFile works on a copy: it deciphers, strips the zero fill, has
 * CheckSettingsText judge the rest, and replaces the caller's data only on Whole. Nothing is
 * cached between calls, so the overloads without a key load it afresh each time.
 */
#include "Services/Settings/SettingsCipher.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/Md5.h"

#include <openssl/crypto.h>
#include <tinyxml2.h>

#include <cstring>

namespace {

constexpr int kKeyBits = 128;

// Space (0x20) is refused too. An empty text passes, which is why LoadSettingsCipherKey tests for
// that separately.
bool IsPrintableAscii(std::string_view text)
{
    for (const char c : text) {
        if (c < 0x21 || c > 0x7E)
            return false;
    }
    return true;
}

// Key schedule of the key text; wiped by its owner.
class CScheduledKey final {
public:
    // The schedule fits only the direction given here: one made with decrypt set must go to
    // AesCbcDecrypt, the other to AesCbcEncrypt.
    CScheduledKey(const SSettingsCipherKey& key, bool decrypt)
    {
        Md5Digest aesKey = DigestText(key.keyText);
        const int result = decrypt ? AesSetDecryptKey(aesKey.data(), kKeyBits, &m_schedule)
                                   : AesSetEncryptKey(aesKey.data(), kKeyBits, &m_schedule);
        OPENSSL_cleanse(aesKey.data(), aesKey.size());
        (void)result;  // cannot fail: the key is present and 128 bits long
        // The cipher calls get this copy through a mutable pointer, so the caller's const key can
        // serve further files from the same starting vector.
        std::memcpy(m_iv, key.iv.data(), sizeof m_iv);
    }
    ~CScheduledKey()
    {
        OPENSSL_cleanse(&m_schedule, sizeof m_schedule);
        OPENSSL_cleanse(m_iv, sizeof m_iv);
    }
    // A copy would leave a second schedule in memory; with copying deleted, the destructor has
    // just this one to wipe.
    CScheduledKey(const CScheduledKey&) = delete;
    CScheduledKey& operator=(const CScheduledKey&) = delete;

    const SAesKey* Schedule() const { return &m_schedule; }
    BYTE* Iv() { return m_iv; }

private:
    SAesKey m_schedule;
    BYTE m_iv[kAesBlockSize];
};

BYTE* Bytes(std::string& s)
{
    return reinterpret_cast<BYTE*>(s.data());
}

bool IsTextControl(unsigned char c)
{
    // The zero byte counts as a control character here, so a text with one inside is NotText.
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// Every byte above 0x7F is part of a double-byte character of the code page: a lead byte
// 0x81-0xFE and a trail byte 0x40-0xFE other than 0x7F.
bool IsCodePageText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            continue;
        if (c == 0x80 || c == 0xFF || i + 1 >= text.size())
            return false;
        // The trail byte is consumed together with its lead, so the scan stays aligned on
        // characters: 0x81 0x40 is one character, while a text that ends on 0x81 was already
        // refused above.
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return true;
}

bool IsXmlText(std::string_view text)
{
    // Only blanks and line ends are skipped. Anything else before the '<', a UTF-8 byte order mark
    // included, puts the text under the line-end rule instead of the XML parser.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

}  // namespace

SSettingsCipherKey::~SSettingsCipherKey()
{
    OPENSSL_cleanse(keyText.data(), keyText.size());
    OPENSSL_cleanse(iv.data(), iv.size());
}

std::optional<SSettingsCipherKey> LoadSettingsCipherKey(const CDeploymentSettings& deployment, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<SSettingsCipherKey> {
        if (error)
            *error = deployment.Path() + ": " + why;
        return std::nullopt;
    };
    if (!deployment.Exists())
        return fail("no deployment settings file");
    SSettingsCipherKey key;
    key.keyText = deployment.GetString(kSettingsCipherSection, kSettingsCipherKeyTextKey);
    if (key.keyText.empty() || !IsPrintableAscii(key.keyText))
        return fail("[SettingsCipher] KeyText is missing or not printable ASCII");
    const auto iv = deployment.GetHexBytes(kSettingsCipherSection, kSettingsCipherIvKey, kAesBlockSize);
    if (!iv)
        return fail("[SettingsCipher] IV is missing or not 32 hexadecimal digits");
    // Relies on GetHexBytes having been asked for exactly kAesBlockSize bytes, the size of the
    // array filled here.
    std::memcpy(key.iv.data(), iv->data(), kAesBlockSize);
    return key;
}

std::optional<SSettingsCipherKey> LoadSettingsCipherKey(std::string* error)
{
    return LoadSettingsCipherKey(CDeploymentSettings::ForProgram(), error);
}

ESettingsText CheckSettingsText(std::string_view text)
{
    for (const char c : text) {
        if (IsTextControl(static_cast<unsigned char>(c)))
            return ESettingsText::NotText;
    }
    if (!IsCodePageText(text) && !plat::IsUtf8(text))
        return ESettingsText::NotText;
    // Must come before the last line of this function, because back() on an empty text is
    // undefined.
    if (text.empty())
        return ESettingsText::Whole;
    if (IsXmlText(text)) {
        tinyxml2::XMLDocument doc;
        return doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS ? ESettingsText::Whole
                                                                            : ESettingsText::CutShort;
    }
    return text.back() == '\n' || text.back() == '\r' ? ESettingsText::Whole : ESettingsText::CutShort;
}

ESettingsText DecipherSettingsFile(std::string& data, const SSettingsCipherKey& key)
{
    // A size of 0 passes this test, and an empty file ends up as Whole.
    if (data.size() % kAesBlockSize != 0)
        return ESettingsText::NotBlocks;
    std::string plain = data;
    if (!EncodeCfgDecrypt(plain, key))
        return ESettingsText::NotText;
    // The writer fills only the last block, with fewer zero bytes than a block holds.
    std::size_t end = plain.size();
    while (end > 0 && plain[end - 1] == '\0')
        --end;
    // With 27 text bytes in a 32-byte file, end is 27 and the fill is 5 bytes, which is accepted;
    // 16 or more zero bytes at the end are not. The first fill byte lies at end itself, so find
    // returns less than end only for a zero byte inside the text.
    if (plain.size() - end >= kAesBlockSize || plain.find('\0') < end) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return ESettingsText::BadFill;
    }
    plain.resize(end);
    const ESettingsText result = CheckSettingsText(plain);
    if (result == ESettingsText::Whole)
        data = std::move(plain);
    else
        OPENSSL_cleanse(plain.data(), plain.size());
    return result;
}

bool EncodeCfgDecrypt(std::string& data, const SSettingsCipherKey& key)
{
    CScheduledKey k(key, true);
    // Input and output are the same buffer, so the length of data does not change; removing the
    // fill is left to the caller.
    AesCbcDecrypt(Bytes(data), Bytes(data), data.size(), k.Schedule(), k.Iv());
    return true;
}

bool EncodeCfgDecrypt(std::string& data)
{
    const auto key = LoadSettingsCipherKey();
    // Without a key the right-hand side is not evaluated, so data stays untouched.
    return key && EncodeCfgDecrypt(data, *key);
}

bool EncodeCfgEncrypt(std::string_view text, std::string* out, const SSettingsCipherKey& key)
{
    CScheduledKey k(key, false);
    // 27 bytes of text give 32 bytes of output. The text must not be a view into *out, which is
    // overwritten here before it is read. Zero bytes at the end of the text could not be told from
    // the fill when it is deciphered.
    out->assign(AesPaddedLength(text.size()), '\0');
    AesCbcEncrypt(reinterpret_cast<const BYTE*>(text.data()), Bytes(*out), text.size(), k.Schedule(), k.Iv());
    return true;
}

bool EncodeCfgEncrypt(std::string_view text, std::string* out)
{
    const auto key = LoadSettingsCipherKey();
    return key && EncodeCfgEncrypt(text, out, *key);
}
