#include "Services/Settings/CUserSecretStore.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Services/Settings/Aes.h"
#include "Services/Settings/RecordFields.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

// Key file: 16 bytes of AES-128 key, then 16 bytes of HMAC-SHA256 key.
constexpr std::size_t kAesKeyBytes = 16;
constexpr std::size_t kMacKeyBytes = 16;
constexpr std::size_t kKeyFileBytes = kAesKeyBytes + kMacKeyBytes;
// Store file: a random vector, the AES-128-CBC ciphertext, the HMAC-SHA256 of both.
constexpr std::size_t kMacBytes = 32;
// A handful of passwords; a larger file is not ours.
constexpr std::size_t kMaxStoreBytes = 1024u * 1024u;
constexpr unsigned kPrivateMode = 0600;

using KeyBytes = std::array<BYTE, kKeyFileBytes>;
using Entries = std::map<std::string, std::string, std::less<>>;

// Wipes what it holds when it goes.
struct SecretBuffer {
    std::string bytes;
    SecretBuffer() = default;
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct WipedKey {
    KeyBytes bytes{};
    ~WipedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

void WipeEntries(Entries& entries)
{
    for (auto& [name, value] : entries)
        OPENSSL_cleanse(value.data(), value.size());
    entries.clear();
}

// A file of ours counts only when it is a regular file of this user that nobody else may
// read; loose permission bits on our own file are tightened.
bool IsPrivateFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, kPrivateMode) != 0)
        return false;
    return true;
}

// Checked and read through one descriptor, so the file that was checked is the file read.
bool ReadPrivateFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool ok = IsPrivateFile(fd);
    char buffer[4096];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            ok = false;
        else
            out.append(buffer, static_cast<std::size_t>(n));
    }
    OPENSSL_cleanse(buffer, sizeof buffer);
    ::close(fd);
    return ok;
}

// The user's key, made on first use. O_EXCL so that two programs starting at once agree on
// one key instead of each writing its own.
bool LoadOrCreateKey(const std::string& path, KeyBytes& key)
{
    SecretBuffer read;
    if (ReadPrivateFile(path, read.bytes, kKeyFileBytes) && read.bytes.size() == kKeyFileBytes) {
        std::memcpy(key.data(), read.bytes.data(), kKeyFileBytes);
        return true;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        // A key that is damaged or not ours protects nothing; a new key makes the old store
        // unreadable, which only costs the user re-entering a password.
        if (::unlink(path.c_str()) != 0)
            return false;
    }
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateMode);
    if (fd < 0) {
        if (errno == EEXIST)
            return ReadPrivateFile(path, read.bytes, kKeyFileBytes) && read.bytes.size() == kKeyFileBytes &&
                   (std::memcpy(key.data(), read.bytes.data(), kKeyFileBytes), true);
        return false;
    }
    const bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

std::array<BYTE, kMacBytes> Mac(const KeyBytes& key, std::string_view data)
{
    std::array<BYTE, kMacBytes> mac{};
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data() + kAesKeyBytes, static_cast<int>(kMacKeyBytes),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(), &size);
    return mac;
}

void PutUint32(std::string& out, std::size_t v)
{
    BYTE b[4];
    settings_fields::PutInt32(b, static_cast<std::int32_t>(v));
    out.append(reinterpret_cast<const char*>(b), 4);
}

// Plain text of the store: count, then {name length, name, value length, value} each.
void EncodeEntries(const Entries& entries, std::string& out)
{
    PutUint32(out, entries.size());
    for (const auto& [name, value] : entries) {
        PutUint32(out, name.size());
        out += name;
        PutUint32(out, value.size());
        out += value;
    }
}

bool DecodeEntries(std::string_view in, Entries& entries)
{
    auto take = [&](std::size_t n, std::string_view& out) {
        if (in.size() < n)
            return false;
        out = in.substr(0, n);
        in.remove_prefix(n);
        return true;
    };
    auto takeLength = [&](std::size_t& n) {
        std::string_view b;
        if (!take(4, b))
            return false;
        n = settings_fields::GetUint32(reinterpret_cast<const BYTE*>(b.data()));
        return true;
    };
    std::size_t count = 0;
    if (!takeLength(count))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = 0;
        std::string_view name, value;
        if (!takeLength(n) || !take(n, name) || !takeLength(n) || !take(n, value))
            return false;
        entries[std::string(name)] = std::string(value);
    }
    return true;
}

bool ReadEntries(const std::string& storePath, const KeyBytes& key, Entries& entries)
{
    SecretBuffer file;
    if (!ReadPrivateFile(storePath, file.bytes, kMaxStoreBytes))
        return false;
    const std::size_t size = file.bytes.size();
    if (size < kAesBlockSize + kMacBytes || (size - kAesBlockSize - kMacBytes) % kAesBlockSize != 0)
        return false;
    const std::string_view signedPart = std::string_view(file.bytes).substr(0, size - kMacBytes);
    const auto mac = Mac(key, signedPart);
    if (CRYPTO_memcmp(mac.data(), file.bytes.data() + size - kMacBytes, kMacBytes) != 0)
        return false;
    BYTE iv[kAesBlockSize];
    std::memcpy(iv, file.bytes.data(), kAesBlockSize);
    SAesKey schedule;
    (void)AesSetDecryptKey(key.data(), 128, &schedule);
    SecretBuffer plain;
    plain.bytes.assign(signedPart.substr(kAesBlockSize));
    auto* p = reinterpret_cast<BYTE*>(plain.bytes.data());
    AesCbcDecrypt(p, p, plain.bytes.size(), &schedule, iv);
    OPENSSL_cleanse(&schedule, sizeof schedule);
    // A text that does not read whole gives nothing: the entries before its fault would
    // otherwise come back into the store with the next value set.
    Entries decoded;
    if (!DecodeEntries(plain.bytes, decoded)) {
        WipeEntries(decoded);
        return false;
    }
    entries.swap(decoded);
    return true;
}

bool WriteEntries(const std::string& storePath, const KeyBytes& key, const Entries& entries)
{
    SecretBuffer plain;
    EncodeEntries(entries, plain.bytes);
    BYTE iv[kAesBlockSize];
    if (RAND_bytes(iv, sizeof iv) != 1)
        return false;
    std::string file(reinterpret_cast<const char*>(iv), sizeof iv);
    file.resize(kAesBlockSize + AesPaddedLength(plain.bytes.size()));
    SAesKey schedule;
    (void)AesSetEncryptKey(key.data(), 128, &schedule);
    AesCbcEncrypt(reinterpret_cast<const BYTE*>(plain.bytes.data()),
                  reinterpret_cast<BYTE*>(file.data()) + kAesBlockSize, plain.bytes.size(), &schedule, iv);
    OPENSSL_cleanse(&schedule, sizeof schedule);
    const auto mac = Mac(key, file);
    file.append(reinterpret_cast<const char*>(mac.data()), mac.size());

    plat::AtomicWriteOptions options;
    options.mode = kPrivateMode;
    // An existing file keeps its mode through the write; ours must stay private.
    ::chmod(storePath.c_str(), kPrivateMode);
    return plat::WriteFileAtomic(storePath, file, nullptr, options);
}

}  // namespace

CUserSecretStore::CUserSecretStore() : CUserSecretStore(plat::UserConfigFolder()) {}

CUserSecretStore::CUserSecretStore(std::string folder) : m_folder(std::move(folder))
{
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder.push_back('/');
}

std::optional<std::string> CUserSecretStore::Get(std::string_view name) const
{
    WipedKey key;
    SecretBuffer read;
    if (!ReadPrivateFile(KeyPath(), read.bytes, kKeyFileBytes) || read.bytes.size() != kKeyFileBytes)
        return std::nullopt;
    std::memcpy(key.bytes.data(), read.bytes.data(), kKeyFileBytes);
    Entries entries;
    std::optional<std::string> value;
    if (ReadEntries(StorePath(), key.bytes, entries)) {
        if (const auto it = entries.find(name); it != entries.end())
            value = it->second;
    }
    WipeEntries(entries);
    return value;
}

bool CUserSecretStore::Set(std::string_view name, std::string_view value)
{
    WipedKey key;
    if (!LoadOrCreateKey(KeyPath(), key.bytes))
        return false;
    Entries entries;
    // A store that cannot be read (none yet, or made with a lost key) is started afresh.
    (void)ReadEntries(StorePath(), key.bytes, entries);
    entries[std::string(name)] = std::string(value);
    const bool ok = WriteEntries(StorePath(), key.bytes, entries);
    WipeEntries(entries);
    return ok;
}

bool CUserSecretStore::Erase(std::string_view name)
{
    WipedKey key;
    SecretBuffer read;
    if (!ReadPrivateFile(KeyPath(), read.bytes, kKeyFileBytes) || read.bytes.size() != kKeyFileBytes)
        return true;  // no key, so no readable store and nothing to erase
    std::memcpy(key.bytes.data(), read.bytes.data(), kKeyFileBytes);
    Entries entries;
    if (!ReadEntries(StorePath(), key.bytes, entries))
        return true;
    bool ok = true;
    if (const auto it = entries.find(name); it != entries.end()) {
        OPENSSL_cleanse(it->second.data(), it->second.size());
        entries.erase(it);
        ok = WriteEntries(StorePath(), key.bytes, entries);
    }
    WipeEntries(entries);
    return ok;
}
