// The enciphered settings files of the Settings folder: Connect.ini (deciphered, code page,
// parsed), DataListCfg.xml (plain or enciphered XML) and the user's list layouts
// (DataListCfgUserSet.dat).
//
// Input: one byte of switches, then the file. Switch bits 0-1 choose the file; bit 2 says the
// bytes are plain text that the target enciphers first, so that the parser behind the cipher
// sees the mutations rather than the noise a mutated cipher text deciphers to. What was read
// is saved and read again: a second save must give back exactly what the first did.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Services/Settings/CEncodeCfg.h"
#include "Services/Settings/CListLayoutStore.h"
#include "Services/Settings/SettingsCipher.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// The demo deployment's settings key (deploy/Settings/Deployment.ini).
constexpr const char* kDeployment = "[SettingsCipher]\nKeyText=51e8c4abd3c7fb\nIV=79378d842cafa417a09c919fd8f32879\n";

std::unique_ptr<SSettingsCipherKey> g_key;

using Sections = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

Sections SectionsOf(const CEncodeCfg& cfg)
{
    Sections sections;
    for (const auto& [name, node] : cfg.Sections())
        sections[name] = node.Values();
    return sections;
}

std::string Enciphered(std::string_view plain)
{
    std::string cipher;
    CALVOX_FUZZ_CHECK(EncodeCfgEncrypt(plain, &cipher, *g_key));
    return cipher;
}

void ConnectIni(const std::string& file)
{
    const std::string first = FuzzScratchFolder() + "first.ini";
    const std::string second = FuzzScratchFolder() + "second.ini";
    {
        CEncodeCfg saver(file, true, *g_key);
        if (!saver.Save(first))
            return;
    }
    const CEncodeCfg once(first, false, *g_key);
    {
        CEncodeCfg saver(first, true, *g_key);
        CALVOX_FUZZ_CHECK(saver.Save(second));
    }
    const CEncodeCfg twice(second, false, *g_key);
    // A save keeps every section and key: the code page may replace what it cannot hold the
    // first time, never again.
    CALVOX_FUZZ_CHECK(SectionsOf(once) == SectionsOf(twice));
}

// The entries of a saved user-layout file: the path field and the layout block, as written.
std::multiset<std::string> SavedEntries(const std::string& bytes)
{
    std::multiset<std::string> entries;
    for (std::size_t at = 0; bytes.size() - at >= kUserLayoutPathBytes + kListColCfgHeaderSize;) {
        std::int32_t count = 0;
        std::memcpy(&count, bytes.data() + at + kUserLayoutPathBytes, sizeof count);
        CALVOX_FUZZ_CHECK(count > 0);  // a save writes no empty layout
        const std::size_t size =
            kUserLayoutPathBytes + kListColCfgHeaderSize + static_cast<std::size_t>(count) * kListColItemSize;
        CALVOX_FUZZ_CHECK(size <= bytes.size() - at);
        entries.insert(bytes.substr(at, size));
        at += size;
    }
    return entries;
}

void UserLayouts(const std::string& file)
{
    const std::string first = FuzzScratchFolder() + "first.dat";
    const std::string second = FuzzScratchFolder() + "second.dat";
    CListLayoutStore read;
    read.LoadUserListLayouts(file);
    if (!read.SaveUserListLayouts(first))
        return;
    CListLayoutStore once;
    once.LoadUserListLayouts(first);
    CALVOX_FUZZ_CHECK(once.SaveUserListLayouts(second));
    std::string a;
    std::string b;
    CALVOX_FUZZ_CHECK(plat::ReadWholeFile(first, a) && plat::ReadWholeFile(second, b));
    // The same entries; their order follows the list paths' order, which the code page may
    // change the first time (a character it cannot hold becomes '?').
    CALVOX_FUZZ_CHECK(SavedEntries(a) == SavedEntries(b));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string folder = FuzzScratchFolder();
    std::filesystem::create_directories(folder + "Settings");
    if (!plat::WriteFileAtomic(folder + "Settings/Deployment.ini", kDeployment))
        std::abort();
    // DataListCfg.xml is read with the installation's key, found beside the program.
    plat::SetProgramFolder(folder);
    auto key = LoadSettingsCipherKey();
    if (!key)
        std::abort();
    g_key = std::make_unique<SSettingsCipherKey>(*key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const std::string_view rest = CFuzzInput::Text(input.Rest());
    const std::string bytes = (switches & 4) != 0 ? Enciphered(rest) : std::string(rest);
    const std::string file = FuzzScratchFolder() + "input";
    switch (switches & 3) {
    case 0:
    case 3:
        if (plat::WriteFileAtomic(file, bytes))
            ConnectIni(file);
        break;
    case 1: {
        CListLayoutStore store;
        store.LoadListLayoutsFromContent(bytes);
        break;
    }
    case 2:
        if (plat::WriteFileAtomic(file, bytes))
            UserLayouts(file);
        break;
    }
    return 0;
}
