// settings-cipher run as the deployer runs it: what it refuses ends with status 1 and a message,
// and its input is never written over.
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "SettingsTestFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The Chinese city name makes the UTF-8 and GBK forms differ, so a missed conversion shows. In GBK
// the text is 68 bytes, not a multiple of 16, so enciphering it needs fill.
const std::string kSource = "[TRADEHOST]\nHostNum=1\nHostName1=上海\nIPAddress1=10.0.0.1\nPort1=7708\n";

// Each test gets its own folder with an enciphered Connect.ini and two deployment files: one with
// the key it was made with, one with another key text and the same IV.
class SettingsCipherTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteDeployment("Deployment.ini", SettingsTestFolder::kKeyText);
        WriteDeployment("Other.ini", "AnotherKey0042");
        // Enciphered with SettingsTestFolder::Key(), which matches Deployment.ini above; Other.ini
        // has to keep a different key text for the wrong-key cases to mean anything.
        m_folder.WriteEncipheredBytes(File("Connect.ini"), plat::Utf8ToGbk(kSource));
    }

    std::string File(const std::string& name) const { return m_folder.Program() + name; }

    void WriteDeployment(const std::string& name, std::string_view keyText) const
    {
        m_folder.WriteBytes(File(name), "[SettingsCipher]\nKeyText=" + std::string(keyText) +
                                            "\nIV=" + std::string(SettingsTestFolder::kIvHex) + "\n");
    }

    // The tool's exit status; what it wrote to standard error goes to errors.
    int Run(const std::string& args, std::string& errors) const
    {
        const std::string errorFile = File("errors.txt");
        // The command goes through the shell, so paths are put in single quotes; a path that
        // itself held one would end the quoting early.
        const std::string command = std::string("'") + SETTINGS_CIPHER_PROGRAM + "' " + args + " 2>'" + errorFile + "'";
        const int status = std::system(command.c_str());
        errors = SettingsTestFolder::ReadBytes(errorFile);
        // A tool ended by a signal gives -1, which matches neither expected status. One the shell
        // cannot find gives 127, so it does not pass for a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    SettingsTestFolder m_folder;
};

TEST_F(SettingsCipherTool, DeciphersWithTheRightKeyAndDropsTheFill)
{
    std::string errors;
    ASSERT_EQ(Run("decrypt --utf8 '" + File("Connect.ini") + "' '" + File("plain.txt") + "' --deployment '" +
                      File("Deployment.ini") + "'",
                  errors),
              0)
        << errors;
    // Connect.ini holds GBK, so equality with the UTF-8 source proves the conversion by --utf8 as
    // well as the removal of the fill.
    EXPECT_EQ(SettingsTestFolder::ReadBytes(File("plain.txt")), kSource);
}

struct RefusalCase {
    const char* name;
    const char* deployment;
    const char* damage;  // what is done to Connect.ini first
    bool outputIsInput;
    const char* says;
};

const RefusalCase kRefusalCases[] = {
    {"wrongKey", "Other.ini", "", false, "another key"},
    {"wrongKeyOverItsInput", "Other.ini", "", true, "never written over"},
    {"rightKeyOverItsInput", "Deployment.ini", "", true, "never written over"},
    {"cutOnABlockBoundary", "Deployment.ini", "cut", false, "cut short"},
    {"cutInsideABlock", "Deployment.ini", "cut inside", false, "not a multiple of 16"},
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsCipherRefusal : public SettingsCipherTool, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SettingsCipherRefusal, EndsWithStatusOneAndLeavesItsInput)
{
    std::string cipher = SettingsTestFolder::ReadBytes(File("Connect.ini"));
    // Cutting to 32 bytes keeps whole 16-byte blocks, so a check of the length does not notice it;
    // taking 3 bytes off the end leaves a length that is no multiple of 16.
    if (std::string_view(GetParam().damage) == "cut")
        cipher.resize(32);
    else if (std::string_view(GetParam().damage) == "cut inside")
        cipher.resize(cipher.size() - 3);
    m_folder.WriteBytes(File("Connect.ini"), cipher);
    const std::string output = GetParam().outputIsInput ? File("Connect.ini") : File("plain.txt");

    std::string errors;
    EXPECT_EQ(
        Run("decrypt '" + File("Connect.ini") + "' '" + output + "' --deployment '" + File(GetParam().deployment) + "'",
            errors),
        1);
    EXPECT_NE(errors.find(GetParam().says), std::string::npos) << errors;
    EXPECT_NE(errors.find(File("Connect.ini")), std::string::npos) << errors;
    EXPECT_EQ(SettingsTestFolder::ReadBytes(File("Connect.ini")), cipher);
    // When the output is the input the file has to exist, and the comparison above covers it.
    if (!GetParam().outputIsInput) {
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(Decrypt, SettingsCipherRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the program would not read back is not made: a last line without its line end.
TEST_F(SettingsCipherTool, RefusesToEncipherATextWhoseLastLineWouldBeLost)
{
    m_folder.WriteBytes(File("plain.txt"), "[TRADEHOST]\nHostNum=1");
    std::string errors;
    EXPECT_EQ(Run("encrypt '" + File("plain.txt") + "' '" + File("New.ini") + "' --deployment '" +
                      File("Deployment.ini") + "'",
                  errors),
              1);
    EXPECT_NE(errors.find("cut short"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(File("New.ini")));
}

}  // namespace
