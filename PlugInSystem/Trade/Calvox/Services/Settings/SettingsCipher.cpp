#include "Services/Settings/SettingsCipher.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Services/Settings/Md5.h"

#include <openssl/crypto.h>

#include <cstring>

namespace {

constexpr int kKeyBits = 128;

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
    CScheduledKey(const SSettingsCipherKey& key, bool decrypt)
    {
        Md5Digest aesKey = DigestText(key.keyText);
        const int result = decrypt ? AesSetDecryptKey(aesKey.data(), kKeyBits, &m_schedule)
                                   : AesSetEncryptKey(aesKey.data(), kKeyBits, &m_schedule);
        OPENSSL_cleanse(aesKey.data(), aesKey.size());
        (void)result;  // cannot fail: the key is present and 128 bits long
        std::memcpy(m_iv, key.iv.data(), sizeof m_iv);
    }
    ~CScheduledKey()
    {
        OPENSSL_cleanse(&m_schedule, sizeof m_schedule);
        OPENSSL_cleanse(m_iv, sizeof m_iv);
    }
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
    std::memcpy(key.iv.data(), iv->data(), kAesBlockSize);
    return key;
}

std::optional<SSettingsCipherKey> LoadSettingsCipherKey(std::string* error)
{
    return LoadSettingsCipherKey(CDeploymentSettings::ForProgram(), error);
}

bool EncodeCfgDecrypt(std::string& data, const SSettingsCipherKey& key)
{
    CScheduledKey k(key, true);
    AesCbcDecrypt(Bytes(data), Bytes(data), data.size(), k.Schedule(), k.Iv());
    return true;
}

bool EncodeCfgDecrypt(std::string& data)
{
    const auto key = LoadSettingsCipherKey();
    return key && EncodeCfgDecrypt(data, *key);
}

bool EncodeCfgEncrypt(std::string_view text, std::string* out, const SSettingsCipherKey& key)
{
    CScheduledKey k(key, false);
    out->assign(AesPaddedLength(text.size()), '\0');
    AesCbcEncrypt(reinterpret_cast<const BYTE*>(text.data()), Bytes(*out), text.size(), k.Schedule(), k.Iv());
    return true;
}

bool EncodeCfgEncrypt(std::string_view text, std::string* out)
{
    const auto key = LoadSettingsCipherKey();
    return key && EncodeCfgEncrypt(text, out, *key);
}
