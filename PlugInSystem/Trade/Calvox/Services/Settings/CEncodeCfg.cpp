#include "Services/Settings/CEncodeCfg.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/SettingsCipher.h"

CEncodeCfg::CEncodeCfg(std::string path, bool saveOnClose) : m_saveOnClose(saveOnClose), m_path(std::move(path))
{
    const CDeploymentSettings deployment = CDeploymentSettings::ForProgram();
    if (auto key = LoadSettingsCipherKey(deployment)) {
        m_key = std::make_unique<SSettingsCipherKey>(*key);
    } else {
        m_fault = FaultOfUnopenedFile(deployment.Path());
        // A file that opens but holds no usable key.
        if (m_fault->kind == ESettingsFileFault::Unreadable && deployment.Exists())
            m_fault->kind = ESettingsFileFault::NoKey;
    }
    Load(m_path);
}

CEncodeCfg::CEncodeCfg(std::string path, bool saveOnClose, const SSettingsCipherKey& key)
    : m_saveOnClose(saveOnClose), m_path(std::move(path)), m_key(std::make_unique<SSettingsCipherKey>(key))
{
    Load(m_path);
}

CEncodeCfg::~CEncodeCfg()
{
    if (m_saveOnClose)
        Save(m_path);
}

std::string CEncodeCfg::GetString(std::string_view section, std::string_view key, std::string_view defaultText) const
{
    const auto it = m_sections.find(section);
    if (it == m_sections.end())
        return std::string(defaultText);
    const std::string* value = it->second.Find(key);
    return value ? *value : std::string(defaultText);
}

void CEncodeCfg::Load(const std::string& path)
{
    m_sections.clear();
    if (!m_key)
        return;
    std::string bytes;
    switch (plat::ReadFileInto(path, bytes, kMaxFileBytes)) {
    case plat::EReadResult::Read: break;
    case plat::EReadResult::TooLarge: m_fault = SSettingsFileFault{ESettingsFileFault::TooLarge, path}; return;
    case plat::EReadResult::Missing:
    case plat::EReadResult::Failed: m_fault = FaultOfUnopenedFile(path); return;
    }
    if (bytes.empty()) {
        m_fault = SSettingsFileFault{ESettingsFileFault::Empty, path};
        return;
    }
    // Only what the writer makes is read: whole blocks that decipher to whole text. Anything
    // else was cut short, never enciphered or enciphered with another key, and its parsed
    // lines would be a fragment's or a stranger's settings.
    switch (DecipherSettingsFile(bytes, *m_key)) {
    case ESettingsText::Whole: break;
    case ESettingsText::NotBlocks: m_fault = SSettingsFileFault{ESettingsFileFault::NotBlocks, path}; return;
    case ESettingsText::BadFill:
    case ESettingsText::NotText: m_fault = SSettingsFileFault{ESettingsFileFault::NotText, path}; return;
    case ESettingsText::CutShort: m_fault = SSettingsFileFault{ESettingsFileFault::CutShort, path}; return;
    }
    // The file is in the code page. Converting before parsing keeps the byte rules below from
    // matching the second byte of a double-byte character ('[' and ']' are valid trail bytes).
    ParseText(plat::GbkToUtf8(bytes));
}

void CEncodeCfg::ParseText(std::string_view text)
{
    m_sections.clear();
    CININode* current = nullptr;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        if (c == ';') {
            // The comment's line end goes with it: it does not end the collected line.
            while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (!line.empty()) {
                HandleLine(line, current);
                line.clear();
            }
            continue;
        }
        line.push_back(c);
    }
    // Text after the last line end (the zero bytes that fill the last cipher block) is dropped.
}

void CEncodeCfg::HandleLine(std::string_view line, CININode*& current)
{
    const auto open = line.find('[');
    const auto close = line.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
        std::string name(line.substr(open + 1, close - open - 1));
        CININode& node = m_sections[name];
        node = CININode{};  // a repeated section starts again empty
        current = &node;
        return;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || current == nullptr)
        return;
    current->SetValue(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
}

bool CEncodeCfg::Save(const std::string& path)
{
    if (!m_saveOnClose || !m_key)
        return false;
    // A file that is there but was not read is kept as it is: a save would replace what the
    // investor may still recover with the little this object holds.
    if (m_fault && m_fault->kind != ESettingsFileFault::Missing && path == m_path)
        return false;
    // The whole text is written, however long: a cut text would leave a file that lost its
    // last sections.
    std::string text;
    for (const auto& [name, node] : m_sections) {
        text.append("[").append(name).append("]\r\n");
        for (const auto& [key, value] : node.Values())
            text.append(key).append("=").append(value).append("\r\n");
    }
    std::string cipher;
    if (!EncodeCfgEncrypt(plat::Utf8ToGbk(text), &cipher, *m_key))
        return false;
    return plat::WriteFileAtomic(path, cipher);
}
