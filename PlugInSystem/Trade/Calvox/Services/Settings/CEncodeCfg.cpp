#include "Services/Settings/CEncodeCfg.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/SettingsCipher.h"

CEncodeCfg::CEncodeCfg(std::string path, bool saveOnClose) : m_saveOnClose(saveOnClose), m_path(std::move(path))
{
    if (auto key = LoadSettingsCipherKey())
        m_key = std::make_unique<SSettingsCipherKey>(*key);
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
    if (!plat::ReadWholeFile(path, bytes, kMaxFileBytes))
        return;
    // The writer only makes whole blocks; anything else was cut short or never enciphered,
    // and its deciphered blocks would be a stranger's or a fragment's settings.
    if (bytes.size() % kAesBlockSize != 0)
        return;
    if (!EncodeCfgDecrypt(bytes, *m_key))
        return;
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
