// settings-cipher: enciphers and deciphers settings files (Connect.ini, DataListCfg.xml) with
// the deployment's settings key, so that an installation's enciphered files are made from
// plain sources kept beside them.
#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/SettingsCipher.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The same limit as the program's reader: a larger file would never be read.
constexpr std::size_t kMaxSettingsFileBytes = 10u * 1024u * 1024u;

constexpr const char* kUsage =
    "usage: settings-cipher encrypt|decrypt INPUT OUTPUT [--utf8] [--deployment FILE]\n"
    "\n"
    "  encrypt   enciphers the plain file INPUT into OUTPUT\n"
    "  decrypt   deciphers INPUT into OUTPUT; the zero bytes that fill the last block are dropped\n"
    "  OUTPUT    '-' writes to standard output; never INPUT itself\n"
    "  Both ways the plain side must be whole settings text: printable text in the code page\n"
    "  (or UTF-8) with tabs and line ends, an INI file ending with a line end, an XML file that\n"
    "  parses. A file that deciphers to anything else (another key, a damaged or cut file) is an\n"
    "  error and nothing is written.\n"
    "  --utf8    the plain side is UTF-8 text: converted to the code page (GBK) of the settings\n"
    "            files before enciphering, and back after deciphering\n"
    "  --deployment FILE\n"
    "            the deployment settings with the key (section SettingsCipher, keys KeyText\n"
    "            and IV); default: Settings/Deployment.ini beside this program\n";

// Returns the exit code so that main can report and leave in one statement. Code 1 means the work
// failed; wrong usage gives 2.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "settings-cipher: %s\n", message.c_str());
    return 1;
}

// Why a plain or deciphered text is not a settings text; empty when it is one.
std::string TextProblem(ESettingsText check)
{
    // The callers take an empty string as success, so each other result needs a text. The fallback
    // after the switch is not empty either, which makes an unlisted value a refusal.
    switch (check) {
    case ESettingsText::Whole: return {};
    // For example, 40 bytes are two blocks of 16 with 8 left over.
    case ESettingsText::NotBlocks: return "its size is not a multiple of 16: cut short or not enciphered";
    case ESettingsText::BadFill:
        return "the fill of its last block is wrong: another key (see --deployment) or damaged";
    case ESettingsText::NotText:
        return "it is not settings text (control characters or bytes of no code page): another key (see "
               "--deployment) or damaged";
    case ESettingsText::CutShort: return "its text is cut short: an INI text ends inside a line, or XML does not close";
    }
    return "unknown";
}

// Compares what the paths lead to, not their spelling, so a symbolic link, a hard link or a
// relative path to the same file counts as the same. When the comparison fails, as for an OUTPUT
// that does not exist yet, the answer is false and the run goes on.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string deploymentPath;
    bool utf8 = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The ++i consumes the file name, so it does not end up among the positional arguments.
        // Options may stand before, between or after those, and a repeated --deployment keeps the
        // last file.
        if (args[i] == "--deployment" && i + 1 < args.size()) {
            deploymentPath = args[++i];
        } else if (args[i] == "--utf8") {
            utf8 = true;
        } else if (args[i] == "-h" || args[i] == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            positional.push_back(args[i]);
        }
    }
    // The mode word counts as one of the three, which makes positional[0] to positional[2] valid
    // below.
    if (positional.size() != 3 || (positional[0] != "encrypt" && positional[0] != "decrypt")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool encrypt = positional[0] == "encrypt";
    const std::string& input = positional[1];
    const std::string& output = positional[2];

    const CDeploymentSettings deployment =
        deploymentPath.empty() ? CDeploymentSettings::ForProgram() : CDeploymentSettings::FromFile(deploymentPath);
    std::string error;
    // The key is loaded before INPUT is touched, so a bad deployment file is reported first, in
    // both modes.
    const auto key = LoadSettingsCipherKey(deployment, &error);
    if (!key)
        return Fail(error);

    // A "-" is exempt because it means standard output, even if a file of that name exists.
    if (output != "-" && SameFile(input, output))
        return Fail("OUTPUT is INPUT ('" + output + "'): the input is never written over");

    std::string bytes;
    if (!plat::ReadWholeFile(input, bytes, kMaxSettingsFileBytes))
        return Fail("cannot read '" + input + "' (missing, unreadable or larger than 10 MiB)");

    std::string result;
    if (encrypt) {
        // Convert first: the check below must judge the very bytes that get enciphered, not their
        // UTF-8 form.
        if (utf8)
            bytes = plat::Utf8ToGbk(bytes);
        // What the program would not read back is not made.
        if (const std::string problem = TextProblem(CheckSettingsText(bytes)); !problem.empty())
            return Fail("cannot encipher '" + input + "': " + problem);
        if (!EncodeCfgEncrypt(bytes, &result, *key))
            return Fail("cannot encipher '" + input + "'");
    } else {
        // Deciphers in place: afterwards bytes holds the plain text in the code page. A problem
        // returns here, before any output is opened, so text made with a wrong key does not reach
        // OUTPUT.
        if (const std::string problem = TextProblem(DecipherSettingsFile(bytes, *key)); !problem.empty())
            return Fail("cannot decipher '" + input + "': " + problem);
        // bytes is not used after this, so it can be moved from when no conversion is asked for.
        result = utf8 ? plat::GbkToUtf8(bytes) : std::move(bytes);
    }

    if (output == "-") {
        // The flush brings a late write error, such as a full disk, to light here; left to the
        // exit of the program, it would not change the exit code.
        if (std::fwrite(result.data(), 1, result.size(), stdout) != result.size() || std::fflush(stdout) != 0)
            return Fail("cannot write to standard output");
        return 0;
    }
    // Reached only after all checks have passed, so a refusal above leaves an existing OUTPUT as
    // it was.
    if (!plat::WriteFileAtomic(output, result, &error))
        return Fail(error);
    return 0;
}
