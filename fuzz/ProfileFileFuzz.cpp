// Profile (INI) files as another program or a damaged disk leaves them.
//
// Input: one byte of switches, a section, a key and a value to write (each a length-prefixed
// piece), then the file's bytes. Every section and key is read as text, integer and struct;
// then a value is written and the file read again: the written value must read back as
// written, and every other key must read as before.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Platform/AsciiCase.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Enough to reach every kind of line; more would only repeat the same reads.
constexpr std::size_t kMaxSections = 32;
constexpr std::size_t kMaxKeys = 32;

using Values = std::map<std::pair<std::string, std::string>, std::string>;

std::string Folded(std::string text)
{
    for (char& c : text)
        c = plat::LowerAscii(c);
    return text;
}

Values ReadEverything(const std::string& file)
{
    Values values;
    std::vector<std::string> sections = plat::GetProfileSectionNames(file);
    if (sections.size() > kMaxSections)
        sections.resize(kMaxSections);
    for (const std::string& section : sections) {
        std::vector<std::string> keys = plat::GetProfileKeys(file, section);
        if (keys.size() > kMaxKeys)
            keys.resize(kMaxKeys);
        for (const std::string& key : keys) {
            std::string text = plat::GetProfileString(file, section, key, "\x01missing");
            (void)plat::GetProfileInt(file, section, key, -7);
            // A struct of the size the text would hold; when it decodes, it encodes to the text.
            if (text.size() >= 2 && text.size() % 2 == 0) {
                std::vector<unsigned char> data(text.size() / 2 - 1);
                if (plat::GetProfileStruct(file, section, key, data.data(), data.size()))
                    CALVOX_FUZZ_CHECK(plat::EqualsNoCase(plat::EncodeProfileStruct(data.data(), data.size()), text));
            }
            values.emplace(std::pair(Folded(section), Folded(key)), std::move(text));
        }
    }
    return values;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What a reader makes of a written value: the code page and back, blanks around it dropped,
// one pair of matching quotes dropped.
std::string AsReadBack(std::string_view value)
{
    const std::string gbk = plat::Utf8ToGbk(value);
    std::string_view s = gbk;
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return plat::GbkToUtf8(s);
}

bool SurvivesCodePage(const std::string& text)
{
    return plat::GbkToUtf8(plat::Utf8ToGbk(text)) == text;
}

std::string Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const std::string section(CFuzzInput::Text(input.Chunk(64)));
    const std::string key(CFuzzInput::Text(input.Chunk(64)));
    const std::string value(CFuzzInput::Text(input.Chunk(256)));
    const std::string_view bytes = CFuzzInput::Text(input.Rest());

    const std::string file = FuzzScratchFolder() + "profile.ini";
    if (!plat::WriteFileAtomic(file, bytes))
        return 0;
    const Values before = ReadEverything(file);

    // Either the value given, or a value already there written back over itself.
    std::string writeSection = section;
    std::string writeKey = key;
    std::string writeValue = value;
    if ((switches & 1) != 0 && !before.empty()) {
        auto it = before.begin();
        std::advance(it, switches % before.size());
        const std::vector<std::string> sections = plat::GetProfileSectionNames(file);
        for (const std::string& s : sections) {
            if (Folded(s) != it->first.first)
                continue;
            for (const std::string& k : plat::GetProfileKeys(file, s)) {
                if (Folded(k) == it->first.second) {
                    writeSection = s;
                    writeKey = k;
                    writeValue = it->second;
                }
            }
        }
    }
    if (!plat::WriteProfileString(file, writeSection, writeKey, writeValue))
        return 0;

    // Names and values the code page cannot hold (or that are no UTF-8) are written as the
    // code page makes them, so only the others can be asked for again by the same text.
    if (SurvivesCodePage(writeSection) && SurvivesCodePage(writeKey) && SurvivesCodePage(writeValue)) {
        const std::string written = plat::GetProfileString(file, writeSection, writeKey, "\x01missing");
        CALVOX_FUZZ_CHECK(written == AsReadBack(writeValue));
    }
    const Values after = ReadEverything(file);
    const auto writtenName = std::pair(Folded(Trimmed(writeSection)), Folded(Trimmed(writeKey)));
    for (const auto& [name, text] : before) {
        if (name == writtenName)
            continue;
        const auto found = after.find(name);
        // A key past the caps may move out of sight when a key is added before it.
        if (found != after.end())
            CALVOX_FUZZ_CHECK(found->second == text);
    }
    return 0;
}
