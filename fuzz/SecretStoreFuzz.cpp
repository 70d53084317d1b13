// The user secret store's files as they lie in the user's configuration folder: the key file
// and the store, which the store reads, checks and deciphers before it takes a value from it.
//
// Input: one byte of switches, the key file (length-prefixed, as it stands), then the store.
// Switch bit 0 clear: the store file as it stands. Set: the store's plain text, which the
// target enciphers and authenticates with the key as the store does (a 32-byte key file),
// so that the mutations reach the plain text's reader rather than the authentication. Bit 1:
// both files readable by others (the store tightens them); bit 2: the store is a link to the
// key file (the store does not follow it).
//
// Whatever the files hold, a value the store takes is read back as written, and the values it
// held before stay as they were.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Services/Settings/CUserSecretStore.h"
#include "support/SealedSecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// Names the seeds store values under, and one no seed uses.
constexpr const char* kNames[] = {"proxy", "a", "", "never stored"};

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        std::abort();
    CALVOX_FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    ::chmod(path.c_str(), mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const auto key = input.Chunk(256);
    const auto store = input.Rest();

    const std::string folder = FuzzScratchFolder() + "secrets/";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directory(folder, ignored);
    CUserSecretStore secrets(folder);
    const mode_t mode = (switches & 2) != 0 ? 0644 : 0600;
    WriteFile(secrets.KeyPath(), key, mode);
    if ((switches & 4) != 0) {
        CALVOX_FUZZ_CHECK(::symlink(secrets.KeyPath().c_str(), secrets.StorePath().c_str()) == 0);
    } else if ((switches & 1) != 0 && key.size() == sealed_secret_store::kKeyFileBytes) {
        const std::string sealed = sealed_secret_store::Seal(key, store);
        WriteFile(secrets.StorePath(), {reinterpret_cast<const std::uint8_t*>(sealed.data()), sealed.size()}, mode);
    } else {
        WriteFile(secrets.StorePath(), store, mode);
    }

    std::optional<std::string> before[std::size(kNames)];
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        before[i] = secrets.Get(kNames[i]);

    const std::string value = "SecREt01";
    if (!secrets.Set("never stored", value))
        return 0;
    CALVOX_FUZZ_CHECK(secrets.Get("never stored") == value);
    for (std::size_t i = 0; i + 1 < std::size(kNames); ++i)
        CALVOX_FUZZ_CHECK(secrets.Get(kNames[i]) == before[i]);
    CALVOX_FUZZ_CHECK(secrets.Erase("never stored"));
    CALVOX_FUZZ_CHECK(secrets.Get("never stored") == std::nullopt);
    for (std::size_t i = 0; i + 1 < std::size(kNames); ++i)
        CALVOX_FUZZ_CHECK(secrets.Get(kNames[i]) == before[i]);
    struct stat st {};
    CALVOX_FUZZ_CHECK(::lstat(secrets.StorePath().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0);
    return 0;
}
