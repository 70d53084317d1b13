#include "Platform/ProfileFile.h"
#include "Platform/AsciiCase.h"
#include "Platform/HexDigits.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace plat {
namespace {

// Profile files are small settings files; a larger one is not ours and is not read.
constexpr std::size_t kMaxProfileFileBytes = 16u * 1024u * 1024u;

// Windows writes profile files with CR LF; a file we create does too.
constexpr std::string_view kDefaultNewline = "\r\n";

// Writers read, change and replace the whole file: one writer at a time in this process, so
// two threads writing different keys of one file do not lose each other's change.
std::mutex& WriteMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view StripQuotes(std::string_view s)
{
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

enum class LineKind { Other, Section, Key };

struct Line {
    std::string_view raw;  // the file's bytes of the line, without its line end
    LineKind kind = LineKind::Other;
    std::string name;   // section or key name, UTF-8, trimmed
    std::string value;  // key value, UTF-8, trimmed and unquoted
};

// The lines point into bytes, so a Parsed is filled in place and never copied or moved.
struct Parsed {
    Parsed() = default;
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    std::string bytes;  // the whole file
    std::vector<Line> lines;
    std::string_view newline = kDefaultNewline;
    bool endsWithNewline = true;
};

Line ParseLine(std::string_view raw)
{
    Line line;
    line.raw = raw;
    const std::string text = GbkToUtf8(raw);
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = std::string(Trim(t.substr(1, close - 1)));
        }
        return line;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = LineKind::Key;
    line.name = std::string(Trim(t.substr(0, eq)));
    line.value = std::string(StripQuotes(Trim(t.substr(eq + 1))));
    return line;
}

void Load(const std::string& file, Parsed& parsed)
{
    if (!ReadWholeFile(file, parsed.bytes, kMaxProfileFileBytes))
        return;
    const std::string_view all = parsed.bytes;
    if (!all.empty()) {
        const auto lf = all.find('\n');
        parsed.newline = (lf != std::string_view::npos && lf > 0 && all[lf - 1] == '\r') ? "\r\n" : "\n";
        if (lf == std::string_view::npos)
            parsed.newline = kDefaultNewline;
        parsed.endsWithNewline = all.back() == '\n';
    }
    std::size_t pos = 0;
    while (pos < all.size()) {
        auto end = all.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view raw = all.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        parsed.lines.push_back(ParseLine(raw));
        pos = next;
    }
}

// The index of the first section header with the name, or npos.
std::size_t FindSection(const Parsed& p, std::string_view section)
{
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        if (p.lines[i].kind == LineKind::Section && EqualsNoCase(p.lines[i].name, section))
            return i;
    }
    return std::string::npos;
}

// One past the last line of the section that starts at header.
std::size_t SectionEnd(const Parsed& p, std::size_t header)
{
    std::size_t i = header + 1;
    while (i < p.lines.size() && p.lines[i].kind != LineKind::Section)
        ++i;
    return i;
}

std::size_t FindKey(const Parsed& p, std::size_t header, std::string_view key)
{
    const std::size_t end = SectionEnd(p, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (p.lines[i].kind == LineKind::Key && EqualsNoCase(p.lines[i].name, key))
            return i;
    }
    return std::string::npos;
}

const Line* FindValue(const Parsed& p, std::string_view section, std::string_view key)
{
    const std::size_t header = FindSection(p, Trim(section));
    if (header == std::string::npos)
        return nullptr;
    const std::size_t index = FindKey(p, header, Trim(key));
    return index == std::string::npos ? nullptr : &p.lines[index];
}

// Names and values that would change the file's structure are refused rather than written:
// a line break would start a new line, '=' in a key or ']' in a section would be read back
// differently.
bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool ValidSectionName(std::string_view s)
{
    return !Trim(s).empty() && !HasLineBreak(s) && s.find(']') == std::string_view::npos;
}

bool ValidKeyName(std::string_view s)
{
    const std::string_view t = Trim(s);
    return !t.empty() && !HasLineBreak(s) && s.find('=') == std::string_view::npos && t.front() != ';' &&
           t.front() != '[';
}

// A change to one line of the loaded file: replace or delete it, or insert a line before it
// (the index one past the last line appends).
struct Edit {
    std::size_t index = 0;
    enum class Op { Replace, Delete, InsertBefore } op = Op::Replace;
    std::string text;  // GBK bytes
};

bool Save(const std::string& file, const Parsed& p, const std::vector<Edit>& edits)
{
    std::string out;
    out.reserve(p.bytes.size() + 128);
    auto emit = [&](std::string_view text) {
        out.append(text);
        out.append(p.newline);
    };
    for (std::size_t i = 0; i <= p.lines.size(); ++i) {
        bool deleted = false;
        std::optional<std::string_view> replacement;
        for (const Edit& e : edits) {
            if (e.index != i)
                continue;
            if (e.op == Edit::Op::InsertBefore)
                emit(e.text);
            else if (e.op == Edit::Op::Delete)
                deleted = true;
            else
                replacement = e.text;
        }
        if (i == p.lines.size() || deleted)
            continue;
        emit(replacement.value_or(p.lines[i].raw));
    }
    // A file that had no final line end keeps it that way when its last line is unchanged.
    if (!p.endsWithNewline && !p.lines.empty() && out.size() >= p.newline.size()) {
        const bool lastTouched = [&] {
            for (const Edit& e : edits) {
                if (e.index >= p.lines.size() - 1)
                    return true;
            }
            return false;
        }();
        if (!lastTouched)
            out.resize(out.size() - p.newline.size());
    }
    return WriteFileAtomic(file, out);
}

std::string KeyLine(std::string_view key, std::string_view value)
{
    std::string line = Utf8ToGbk(Trim(key));
    line += '=';
    line += Utf8ToGbk(value);
    return line;
}

// The insertion point for a new key: after the section's last non-blank line, so the blank
// line that separates it from the next section stays below.
std::size_t InsertionPoint(const Parsed& p, std::size_t header)
{
    std::size_t end = SectionEnd(p, header);
    while (end > header + 1 && Trim(p.lines[end - 1].raw).empty())
        --end;
    return end;
}

int ParseProfileInt(std::string_view text)
{
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Wraps like the 32-bit original rather than saturating.
    std::uint32_t value = 0;
    for (const char c : s) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

}  // namespace

std::string GetProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue)
{
    Parsed p;
    Load(file, p);
    const Line* line = FindValue(p, section, key);
    return line ? line->value : std::string(defaultValue);
}

int GetProfileInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue)
{
    Parsed p;
    Load(file, p);
    const Line* line = FindValue(p, section, key);
    // An empty value reads as the default, as the Win32 call does.
    if (!line || line->value.empty())
        return defaultValue;
    return ParseProfileInt(line->value);
}

bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key, std::string_view value)
{
    if (!ValidSectionName(section) || !ValidKeyName(key) || HasLineBreak(value))
        return false;
    std::lock_guard lock(WriteMutex());
    Parsed p;
    Load(file, p);
    std::vector<Edit> edits;
    const std::size_t header = FindSection(p, Trim(section));
    if (header == std::string::npos) {
        // A new section goes at the end, after a blank line when the file has content.
        const std::size_t end = p.lines.size();
        if (end > 0 && !Trim(p.lines[end - 1].raw).empty())
            edits.push_back({end, Edit::Op::InsertBefore, std::string()});
        edits.push_back({end, Edit::Op::InsertBefore, "[" + Utf8ToGbk(Trim(section)) + "]"});
        edits.push_back({end, Edit::Op::InsertBefore, KeyLine(key, value)});
    } else {
        const std::size_t index = FindKey(p, header, Trim(key));
        if (index != std::string::npos) {
            // Keep the key as the file spells it.
            const std::string_view raw = p.lines[index].raw;
            std::string_view rawKey = Trim(raw.substr(0, raw.find('=')));
            std::string line(rawKey);
            line += '=';
            line += Utf8ToGbk(value);
            edits.push_back({index, Edit::Op::Replace, std::move(line)});
        } else {
            edits.push_back({InsertionPoint(p, header), Edit::Op::InsertBefore, KeyLine(key, value)});
        }
    }
    return Save(file, p, edits);
}

bool DeleteProfileKey(const std::string& file, std::string_view section, std::string_view key)
{
    std::lock_guard lock(WriteMutex());
    Parsed p;
    Load(file, p);
    const std::size_t header = FindSection(p, Trim(section));
    if (header == std::string::npos)
        return true;  // nothing to delete is not a failure
    const std::size_t index = FindKey(p, header, Trim(key));
    if (index == std::string::npos)
        return true;
    return Save(file, p, {{index, Edit::Op::Delete, {}}});
}

bool DeleteProfileSection(const std::string& file, std::string_view section)
{
    std::lock_guard lock(WriteMutex());
    Parsed p;
    Load(file, p);
    const std::size_t header = FindSection(p, Trim(section));
    if (header == std::string::npos)
        return true;
    std::vector<Edit> edits;
    const std::size_t end = SectionEnd(p, header);
    for (std::size_t i = header; i < end; ++i)
        edits.push_back({i, Edit::Op::Delete, {}});
    return Save(file, p, edits);
}

std::string EncodeProfileStruct(const void* data, std::size_t size)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve((size + 1) * 2);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
        sum += bytes[i];
    }
    sum &= 0xFF;
    text.push_back(kHex[sum >> 4]);
    text.push_back(kHex[sum & 0x0F]);
    return text;
}

bool DecodeProfileStruct(std::string_view text, void* data, std::size_t size)
{
    if (text.size() != (size + 1) * 2)
        return false;
    std::vector<unsigned char> bytes(size + 1);
    for (std::size_t i = 0; i <= size; ++i) {
        const int hi = plat::HexDigitValue(text[2 * i]);
        const int lo = plat::HexDigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += bytes[i];
    if ((sum & 0xFF) != bytes[size])
        return false;
    // The caller's buffer is touched only when the whole value is good.
    if (size > 0)
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), static_cast<unsigned char*>(data));
    return true;
}

bool GetProfileStruct(const std::string& file, std::string_view section, std::string_view key, void* data,
                      std::size_t size)
{
    Parsed p;
    Load(file, p);
    const Line* line = FindValue(p, section, key);
    return line && DecodeProfileStruct(line->value, data, size);
}

bool WriteProfileStruct(const std::string& file, std::string_view section, std::string_view key, const void* data,
                        std::size_t size)
{
    return WriteProfileString(file, section, key, EncodeProfileStruct(data, size));
}

std::vector<std::string> GetProfileSectionNames(const std::string& file)
{
    Parsed p;
    Load(file, p);
    std::vector<std::string> names;
    for (const Line& line : p.lines) {
        if (line.kind != LineKind::Section)
            continue;
        bool seen = false;
        for (const std::string& n : names)
            seen = seen || EqualsNoCase(n, line.name);
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> GetProfileKeys(const std::string& file, std::string_view section)
{
    Parsed p;
    Load(file, p);
    std::vector<std::string> keys;
    const std::size_t header = FindSection(p, Trim(section));
    if (header == std::string::npos)
        return keys;
    const std::size_t end = SectionEnd(p, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& line = p.lines[i];
        if (line.kind != LineKind::Key)
            continue;
        bool seen = false;
        for (const std::string& k : keys)
            seen = seen || EqualsNoCase(k, line.name);
        if (!seen)
            keys.push_back(line.name);
    }
    return keys;
}

}  // namespace plat
