#pragma once

// A program folder for one settings test: Settings/Deployment.ini with a test key, the
// program and user folders pointed at it, and helpers to write settings files in the forms
// the program reads. Everything goes when the test ends.
#include "Services/Settings/SettingsCipher.h"
#include "support/TempFolder.h"

#include <string>
#include <string_view>

class SettingsTestFolder {
public:
    static constexpr std::string_view kKeyText = "TestKeyText014";
    static constexpr std::string_view kIvHex = "000102030405060708090a0b0c0d0e0f";

    SettingsTestFolder();
    ~SettingsTestFolder();
    SettingsTestFolder(const SettingsTestFolder&) = delete;
    SettingsTestFolder& operator=(const SettingsTestFolder&) = delete;

    // The program folder, ending with '/'.
    [[nodiscard]] const std::string& Program() const { return m_temp.Path(); }
    // Program()/Settings/name.
    [[nodiscard]] std::string SettingsFile(std::string_view name) const;
    [[nodiscard]] std::string UserConfig() const { return m_temp.Path() + "user-config/"; }
    [[nodiscard]] static SSettingsCipherKey Key();

    // Writes bytes as they are.
    void WriteBytes(const std::string& path, std::string_view bytes) const;
    // UTF-8 text written in the code page.
    void WriteCodePage(const std::string& path, std::string_view utf8) const;
    // UTF-8 text converted to the code page and enciphered with the test key.
    void WriteEnciphered(const std::string& path, std::string_view utf8) const;
    // Bytes enciphered as they are (an enciphered XML file stays UTF-8 inside).
    void WriteEncipheredBytes(const std::string& path, std::string_view bytes) const;
    [[nodiscard]] static std::string ReadBytes(const std::string& path);

private:
    TempFolder m_temp;
};
