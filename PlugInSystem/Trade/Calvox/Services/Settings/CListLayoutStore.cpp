#include "Services/Settings/CListLayoutStore.h"
#include "Platform/AsciiCase.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/RecordFields.h"
#include "Services/Settings/SettingsCipher.h"

#include <tinyxml2.h>

#include <cstring>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

// A user file is a few layouts; anything this large is not one and is not read.
constexpr std::size_t kMaxUserFileBytes = 64u * 1024u * 1024u;

// The shortest content that can be one of the forms.
constexpr std::size_t kMinLayoutContentBytes = 4;

bool NameIs(const tinyxml2::XMLElement* e, std::string_view name)
{
    return e != nullptr && e->Name() != nullptr && plat::EqualsNoCase(e->Name(), name);
}

std::string_view AttributeText(const tinyxml2::XMLElement* e, const char* name)
{
    const char* value = e->Attribute(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string Attribute(const tinyxml2::XMLElement* e, const char* name)
{
    return std::string(AttributeText(e, name));
}

// Where the XML text starts in a plain file, or npos when the content is enciphered.
std::size_t PlainTextStart(std::string_view content)
{
    std::size_t start = 0;
    while (start < content.size() && (content[start] == ' ' || content[start] == '\t'))
        ++start;
    const std::string_view rest = content.substr(start);
    if (rest.starts_with(kUtf8Bom))
        return start + kUtf8Bom.size();
    if (rest.size() >= kXmlDeclaration.size() &&
        plat::EqualsNoCase(rest.substr(0, kXmlDeclaration.size()), kXmlDeclaration))
        return start;
    return std::string_view::npos;
}

SListColItem ReadColumn(const tinyxml2::XMLElement* field)
{
    SListColItem item;
    if (const char* text = field->GetText())
        item.title = text;
    item.key = Attribute(field, "key");
    item.width = LeadingDecimal(AttributeText(field, "width"));
    item.format = LeadingDecimal(AttributeText(field, "format"));
    item.sortType = LeadingDecimal(AttributeText(field, "sorttype"));
    item.defaultText = Attribute(field, "default");
    FitListColItem(item);
    return item;
}

}  // namespace

void CListLayoutStore::LoadListLayouts(const std::string& path)
{
    std::string content;
    if (!plat::ReadWholeFile(path, content, kMaxLayoutFileBytes))
        return;
    LoadListLayoutsFromContent(std::move(content));
}

void CListLayoutStore::LoadListLayoutsFromContent(std::string content)
{
    if (content.size() < kMinLayoutContentBytes)
        return;
    std::string_view text;
    if (const std::size_t start = PlainTextStart(content); start != std::string_view::npos) {
        text = std::string_view(content).substr(start);
    } else {
        // Only whole cipher blocks come from the writer; a cut or foreign file is not read.
        if (content.size() % kAesBlockSize != 0 || !EncodeCfgDecrypt(content))
            return;
        text = content;
    }
    // The zero bytes that fill the last cipher block end the text.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || doc.NoChildren())
        return;
    const tinyxml2::XMLElement* list = nullptr;
    for (const tinyxml2::XMLNode* node = doc.FirstChild(); node && !list; node = node->NextSibling()) {
        if (NameIs(node->ToElement(), "DataList"))
            list = node->ToElement();
    }
    if (!list)
        return;

    for (const tinyxml2::XMLElement* function = list->FirstChildElement(); function;
         function = function->NextSiblingElement()) {
        if (!NameIs(function, "Function"))
            continue;
        const std::string path = Attribute(function, "path");
        if (path.empty() || m_defaults.contains(path))
            continue;  // the first Function of a path counts
        const tinyxml2::XMLElement* field = function->FirstChildElement();
        // A Function whose columns do not start with a Field ends the file: the layouts after
        // it would be read against a different layout of the file.
        if (!NameIs(field, "Field"))
            return;
        auto cfg = std::make_unique<SListColCfg>();
        cfg->id = CutToUtf8Bytes(Attribute(function, "id"), kListColIdBytes);
        for (; field; field = field->NextSiblingElement())
            cfg->items.push_back(ReadColumn(field));
        m_defaults[path] = std::move(cfg);
    }
}

const SListColCfg* CListLayoutStore::GetListLayout(std::string_view listPath) const
{
    const auto it = m_defaults.find(listPath);
    return it == m_defaults.end() ? nullptr : it->second.get();
}

const SListColCfg* CListLayoutStore::GetUserListLayout(std::string_view listPath) const
{
    const auto it = m_user.find(listPath);
    return it == m_user.end() ? nullptr : it->second.get();
}

void CListLayoutStore::SetUserListLayout(std::string_view listPath, const std::vector<SListColItem>& columns)
{
    if (columns.empty())
        return;
    auto cfg = std::make_unique<SListColCfg>();
    if (const auto it = m_user.find(listPath); it != m_user.end())
        cfg->id = it->second->id;
    cfg->items = columns;
    for (SListColItem& item : cfg->items)
        FitListColItem(item);
    m_user[std::string(listPath)] = std::move(cfg);
}

void CListLayoutStore::RestoreUserListLayout(std::string_view listPath, const std::optional<SListColCfg>& before)
{
    if (!before) {
        if (const auto it = m_user.find(listPath); it != m_user.end())
            m_user.erase(it);
        return;
    }
    m_user[std::string(listPath)] = std::make_unique<SListColCfg>(*before);
}

void CListLayoutStore::LoadUserListLayouts(const std::string& path)
{
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes, kMaxUserFileBytes) || bytes.size() < kListColCfgHeaderSize)
        return;
    ClearUserListLayouts();
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const std::size_t size = bytes.size();
    constexpr std::size_t kEntryHead = kUserLayoutPathBytes + kListColCfgHeaderSize;
    for (std::size_t pos = 0; size - pos >= kEntryHead;) {
        const std::string listPath = plat::GbkToUtf8(settings_fields::FieldBytes(data + pos, kUserLayoutPathBytes));
        SListColCfgHeader header;
        ReadListColCfgHeader(
            std::span<const BYTE, kListColCfgHeaderSize>(data + pos + kUserLayoutPathBytes, kListColCfgHeaderSize),
            header);
        pos += kEntryHead;
        if (header.count <= 0)
            continue;
        const auto count = static_cast<std::size_t>(header.count);
        if (count > (size - pos) / kListColItemSize)
            return;  // a cut-short last entry: the whole ones before it stay
        auto cfg = std::make_unique<SListColCfg>();
        cfg->id = header.id;
        cfg->items.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            ReadListColItem(std::span<const BYTE, kListColItemSize>(data + pos, kListColItemSize), cfg->items[i]);
            pos += kListColItemSize;
        }
        m_user[listPath] = std::move(cfg);
    }
}

bool CListLayoutStore::SaveUserListLayouts(const std::string& path, plat::SWriteFailure* failure) const
{
    // Paths the code page cannot hold, or longer than the field, can come out as the same
    // field: write each field once, with the layout a reading would keep (the last).
    std::map<std::string, const SListColCfg*> byField;
    for (const auto& [listPath, cfg] : m_user) {
        if (!cfg || cfg->items.empty())
            continue;
        std::string field(kUserLayoutPathBytes, '\0');
        const std::string gbk = plat::Utf8ToGbkCut(listPath, kUserLayoutPathBytes - 1);
        std::memcpy(field.data(), gbk.data(), gbk.size());
        byField[std::move(field)] = cfg.get();
    }
    std::string bytes;
    for (const auto& [field, cfg] : byField) {
        bytes += field;
        bytes += EncodeListColCfg(*cfg);
    }
    plat::SWriteFailure unused;
    return plat::WriteFileAtomic(path, bytes, failure != nullptr ? *failure : unused);
}
