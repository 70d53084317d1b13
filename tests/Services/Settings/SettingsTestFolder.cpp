/*
 * Lays out a temporary program folder, points the process-wide folders in plat at it and clears
 * them on destruction. Because those folders are shared, two live objects in one process would
 * override each other. Text is converted to GBK where asked, enciphered with Key() where asked,
 * and written by WriteBytes in the end.
 */
#include "SettingsTestFolder.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

SettingsTestFolder::SettingsTestFolder()
{
    std::filesystem::create_directories(m_temp.Path() + "Settings");
    std::filesystem::create_directories(UserConfig());
    plat::SetProgramFolder(m_temp.Path());
    plat::SetUserFolders(UserConfig(), m_temp.Path() + "user-data/", m_temp.Path() + "user-run/");
    WriteBytes(SettingsFile("Deployment.ini"),
               "[SettingsCipher]\r\nKeyText=" + std::string(kKeyText) + "\r\nIV=" + std::string(kIvHex) + "\r\n");
}

SettingsTestFolder::~SettingsTestFolder()
{
    // Runs before m_temp is destroyed, so plat does not go on naming a folder that is being
    // removed.
    plat::SetProgramFolder("");
    plat::SetUserFolders("", "", "");
}

std::string SettingsTestFolder::SettingsFile(std::string_view name) const
{
    return m_temp.Path() + "Settings/" + std::string(name);
}

SSettingsCipherKey SettingsTestFolder::Key()
{
    SSettingsCipherKey key;
    key.keyText = std::string(kKeyText);
    // Gives 00, 01 and so on up to 0f, the bytes kIvHex spells out; change both together.
    for (std::size_t i = 0; i < key.iv.size(); ++i)
        key.iv[i] = static_cast<BYTE>(i);
    return key;
}

void SettingsTestFolder::WriteBytes(const std::string& path, std::string_view bytes) const
{
    ASSERT_TRUE(plat::WriteFileAtomic(path, bytes)) << path;
}

void SettingsTestFolder::WriteCodePage(const std::string& path, std::string_view utf8) const
{
    WriteBytes(path, plat::Utf8ToGbk(utf8));
}

void SettingsTestFolder::WriteEnciphered(const std::string& path, std::string_view utf8) const
{
    WriteEncipheredBytes(path, plat::Utf8ToGbk(utf8));
}

void SettingsTestFolder::WriteEncipheredBytes(const std::string& path, std::string_view bytes) const
{
    std::string cipher;
    // A failed ASSERT leaves this helper only: nothing is written, and the calling test goes on.
    ASSERT_TRUE(EncodeCfgEncrypt(bytes, &cipher, Key()));
    WriteBytes(path, cipher);
}

std::string SettingsTestFolder::ReadBytes(const std::string& path)
{
    std::string bytes;
    // EXPECT, because ASSERT needs a function returning void.
    EXPECT_TRUE(plat::ReadWholeFile(path, bytes)) << path;
    return bytes;
}
