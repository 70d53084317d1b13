// The user's registry store ("registry.ini" in the configuration folder) as a damaged disk or an
// older release leaves it: read by every getter, then changed, which writes it again.
//
// Input: a key path, a value name and a text (each length-prefixed), then the file's bytes. A
// value set under a valid key and name reads back as set, as text and not as a number; a number
// set beside it reads back as that number; writing the store again changes none of its bytes
// (what one write made, the next reading keeps).
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Platform/RegistryStore.h"

#include <string>
#include <string_view>

namespace {

bool ValidKey(std::string_view key)
{
    return !key.empty() && key.find_first_of("[]\r\n") == std::string_view::npos;
}

bool ValidName(std::string_view name)
{
    return name.find_first_of("=[\r\n") == std::string_view::npos;
}

std::string StoreBytes(const std::string& path)
{
    std::string bytes;
    return plat::ReadWholeFile(path, bytes) ? bytes : std::string("(unreadable)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string config = [] {
        const std::string folder = FuzzScratchFolder() + "config/";
        plat::SetUserFolders(folder, FuzzScratchFolder() + "data/", FuzzScratchFolder() + "run/");
        return folder;
    }();
    const std::string path = plat::UserConfigFolder() + "registry.ini";
    CFuzzInput input(data, size);
    const std::string key(CFuzzInput::Text(input.Chunk(200)));
    const std::string name(CFuzzInput::Text(input.Chunk(100)));
    const std::string text(CFuzzInput::Text(input.Chunk(300)));
    const auto file = input.Rest();
    if (!plat::WriteFileAtomic(path, std::string(CFuzzInput::Text(file))))
        return 0;

    (void)plat::RegGetString(key, name);
    (void)plat::RegGetDword(key, name);
    (void)plat::RegKeyExists(key);

    const bool valid = ValidKey(key) && ValidName(name);
    CALVOX_FUZZ_CHECK(plat::RegSetString(key, name, text) == valid);
    if (!valid)
        return 0;
    CALVOX_FUZZ_CHECK(plat::RegGetString(key, name) == text);
    CALVOX_FUZZ_CHECK(!plat::RegGetDword(key, name).has_value());
    CALVOX_FUZZ_CHECK(plat::RegKeyExists(key));
    const std::string written = StoreBytes(path);

    const std::string number = name + ".n";
    const std::uint32_t value = static_cast<std::uint32_t>(text.size() * 2654435761U);
    CALVOX_FUZZ_CHECK(plat::RegSetDword(key, number, value));
    CALVOX_FUZZ_CHECK(plat::RegGetDword(key, number) == value);
    CALVOX_FUZZ_CHECK(plat::RegGetString(key, name) == text);
    CALVOX_FUZZ_CHECK(plat::RegDeleteValue(key, number));
    CALVOX_FUZZ_CHECK(plat::RegSetString(key, name, text));
    CALVOX_FUZZ_CHECK(StoreBytes(path) == written);
    return 0;
}
