#include "Platform/ProfileFile.h"
#include "Platform/AsciiCase.h"
#include "Platform/HexDigits.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace plat {
namespace {

// Profile files are small settings files; a larger one is not ours and is not read. A write
// to one fails rather than replace what it could not read.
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

// The file's own text loses all white space around names and values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Section and key arguments lose spaces only, as they do in the Windows functions: a tab is
// part of the name asked for.
std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view StripQuotes(std::string_view s)
{
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// The position of the first ']' in GBK text, or its size. The second byte of a double-byte
// character may be 0x5D, which is not a bracket.
std::size_t FindCloseBracket(std::string_view gbk)
{
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        if (c == ']')
            return i;
        i += (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
    }
    return gbk.size();
}

enum class LineKind { Other, Section, Key };

// One line of the file as views into its GBK bytes. Nothing is kept per line: every call
// walks the lines once, so a file of blank lines costs no more than its bytes.
struct ProfileLine {
    std::size_t begin = 0;  // the line's first byte
    std::size_t end = 0;    // one past its content, where its line end starts
    std::size_t next = 0;   // the next line's first byte (end when the file ends unterminated)
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes kept
};

// The line starting at pos. CR LF, CR alone and LF alone each end a line, as in the Windows
// functions, so files from old Mac tools are read line by line too.
ProfileLine LineAt(std::string_view bytes, std::size_t pos)
{
    ProfileLine line;
    line.begin = pos;
    std::size_t end = pos;
    while (end < bytes.size() && !IsLineEnd(bytes[end]))
        ++end;
    line.end = end;
    line.next = end;
    if (end < bytes.size())
        line.next = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? end + 2 : end + 1;

    const std::string_view t = TrimBlanks(bytes.substr(pos, end - pos));
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        // A header without its closing bracket names the rest of the line, as Windows reads it.
        const std::string_view inside = t.substr(1);
        line.kind = LineKind::Section;
        line.name = TrimBlanks(inside.substr(0, FindCloseBracket(inside)));
        return line;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = LineKind::Key;
    line.name = TrimBlanks(t.substr(0, eq));
    line.value = TrimBlanks(t.substr(eq + 1));
    return line;
}

// A name of the file (GBK) against a name asked for (UTF-8, already trimmed).
bool NameIs(std::string_view gbkName, std::string_view utf8Name)
{
    if (IsAscii(gbkName))
        return EqualsNoCase(gbkName, utf8Name);
    return EqualsNoCase(GbkToUtf8(gbkName), utf8Name);
}

// The key of a name for telling repeated names apart: ASCII letters folded, as NameIs does.
std::string FoldedName(std::string_view utf8)
{
    std::string folded(utf8);
    for (char& c : folded)
        c = LowerAscii(c);
    return folded;
}

// The line end that lines we add get: the file's first one, so the file stays uniform.
std::string_view NewlineOf(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return "\n";
        if (bytes[i] == '\r')
            return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? "\r\n" : "\r";
    }
    return kDefaultNewline;
}

enum class Loaded { Read, Missing, Unreadable };

// A file that is not there reads as empty. One that is there but could not be read (too
// large, no permission, not a regular file) must not be written over: its content is unknown.
Loaded Load(const std::string& file, std::string& bytes)
{
    if (ReadWholeFile(file, bytes, kMaxProfileFileBytes))
        return Loaded::Read;
    bytes.clear();
    struct stat st {};
    return (::stat(file.c_str(), &st) != 0 && errno == ENOENT) ? Loaded::Missing : Loaded::Unreadable;
}

// The first section of the name, as its header line and one past its last line.
struct Section {
    ProfileLine header;
    std::size_t end = 0;
};

// The first header line at or after pos, a line's start. A header is a line whose first
// character past its blanks is '[', and headers are few: the search jumps from '[' to '[' and
// looks back to the start of its line rather than walking every line of keys. A '[' inside a
// line follows something other than blanks, as does one that is the second byte of a GBK
// character (its first byte is no blank and no line end).
std::optional<ProfileLine> NextSectionLine(std::string_view bytes, std::size_t pos)
{
    for (std::size_t bracket = bytes.find('[', pos); bracket != std::string_view::npos;
         bracket = bytes.find('[', bracket + 1)) {
        std::size_t begin = bracket;
        while (begin > pos && !IsLineEnd(bytes[begin - 1]) && IsBlank(bytes[begin - 1]))
            --begin;
        if (begin == pos || IsLineEnd(bytes[begin - 1]))
            return LineAt(bytes, begin);
    }
    return std::nullopt;
}

std::optional<Section> FindSection(std::string_view bytes, std::string_view name)
{
    for (auto line = NextSectionLine(bytes, 0); line; line = NextSectionLine(bytes, line->next)) {
        if (NameIs(line->name, name)) {
            const std::optional<ProfileLine> next = NextSectionLine(bytes, line->next);
            return Section{*line, next ? next->begin : bytes.size()};
        }
    }
    return std::nullopt;
}

// Calls visit for each line of the section after its header.
template <typename Visit> void ForEachLine(std::string_view bytes, const Section& section, Visit&& visit)
{
    for (std::size_t pos = section.header.next; pos < section.end;) {
        const ProfileLine line = LineAt(bytes, pos);
        pos = line.next;
        visit(line);
    }
}

std::optional<ProfileLine> FindKey(std::string_view bytes, const Section& section, std::string_view key)
{
    std::optional<ProfileLine> found;
    ForEachLine(bytes, section, [&](const ProfileLine& line) {
        if (!found && line.kind == LineKind::Key && NameIs(line.name, key))
            found = line;
    });
    return found;
}

// The value of the key in the first section of the name (GBK, quotes kept), if there is one.
std::optional<std::string_view> FindValue(std::string_view bytes, std::string_view section, std::string_view key)
{
    const std::optional<Section> s = FindSection(bytes, TrimSpaces(section));
    if (!s)
        return std::nullopt;
    const std::optional<ProfileLine> line = FindKey(bytes, *s, TrimSpaces(key));
    if (!line)
        return std::nullopt;
    return line->value;
}

std::optional<std::string> ReadValue(const std::string& file, std::string_view section, std::string_view key)
{
    // A read keeps nothing of the file, so each thread reads into one buffer it keeps: a fresh
    // buffer the size of the file would be allocated, faulted in and freed on every read, and
    // that costs more than the read itself once the allocator hands it back to the system.
    thread_local std::string bytes;
    Load(file, bytes);
    const std::optional<std::string_view> value = FindValue(bytes, section, key);
    if (!value)
        return std::nullopt;
    return GbkToUtf8(StripQuotes(*value));
}

// Names and values that would change the file's structure are refused rather than written:
// a line break would start a new line, '=' in a key or ']' in a section would be read back
// differently (so would a name with a tab at an end, below), and a key starting with ';' or
// '[' (after the blanks the reader drops) would read as a comment or a section.
bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A name asked for loses spaces only, the file's names lose every blank: a name with another
// blank at an end (a tab, a vertical tab, a form feed) would be written under a name that no
// call could ask for again, while a call without that blank would find and change it.
bool HasOtherBlankAtEnd(std::string_view s)
{
    const std::string_view t = TrimSpaces(s);
    return !t.empty() && (IsBlank(t.front()) || IsBlank(t.back()));
}

bool ValidSectionName(std::string_view s)
{
    return !TrimBlanks(s).empty() && !HasLineBreak(s) && s.find(']') == std::string_view::npos &&
           !HasOtherBlankAtEnd(s);
}

bool ValidKeyName(std::string_view s)
{
    const std::string_view t = TrimBlanks(s);
    return !t.empty() && !HasLineBreak(s) && s.find('=') == std::string_view::npos && t.front() != ';' &&
           t.front() != '[' && !HasOtherBlankAtEnd(s);
}

// One change to the loaded bytes: [begin, end) becomes text.
struct Splice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;  // GBK bytes
};

bool Save(const std::string& file, std::string_view bytes, const Splice& splice)
{
    std::string out;
    out.reserve(bytes.size() - (splice.end - splice.begin) + splice.text.size());
    out.append(bytes.substr(0, splice.begin));
    out.append(splice.text);
    out.append(bytes.substr(splice.end));
    return WriteFileAtomic(file, out);
}

// New lines inserted at pos: after an unterminated last line they need a line end first.
Splice InsertLines(std::string_view bytes, std::size_t pos, std::string text)
{
    if (pos > 0 && bytes[pos - 1] != '\n' && bytes[pos - 1] != '\r')
        text.insert(0, NewlineOf(bytes));
    return Splice{pos, pos, std::move(text)};
}

// Where a new key of the section goes: after its last line that is not blank, so blank lines
// that separate it from the next section stay below.
std::size_t InsertionPoint(std::string_view bytes, const Section& section)
{
    std::size_t point = section.header.next;
    ForEachLine(bytes, section, [&](const ProfileLine& line) {
        if (!TrimBlanks(bytes.substr(line.begin, line.end - line.begin)).empty())
            point = line.next;
    });
    return point;
}

Splice WriteSplice(std::string_view bytes, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view newline = NewlineOf(bytes);
    const std::optional<Section> s = FindSection(bytes, section);
    if (!s) {
        // A new section goes at the end, straight after the last line, as Windows writes it.
        std::string text = "[" + Utf8ToGbk(section) + "]";
        text += newline;
        text += Utf8ToGbk(key) + "=" + Utf8ToGbk(value);
        text += newline;
        return InsertLines(bytes, bytes.size(), std::move(text));
    }
    if (const std::optional<ProfileLine> line = FindKey(bytes, *s, key)) {
        // Keep the key as the file spells it, and the line's own line end.
        std::string text(line->name);
        text += '=';
        text += Utf8ToGbk(value);
        return Splice{line->begin, line->end, std::move(text)};
    }
    std::string text = Utf8ToGbk(key) + "=" + Utf8ToGbk(value);
    text += newline;
    return InsertLines(bytes, InsertionPoint(bytes, *s), std::move(text));
}

int ParseProfileInt(std::string_view text)
{
    std::string_view s = TrimBlanks(text);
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
        const int digit = plat::HexDigitValue(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            break;
        value = value * base + static_cast<unsigned>(digit);
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

}  // namespace

std::string GetProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue)
{
    if (std::optional<std::string> value = ReadValue(file, section, key))
        return std::move(*value);
    // The Windows functions drop trailing spaces (not tabs) from the default.
    while (!defaultValue.empty() && defaultValue.back() == ' ')
        defaultValue.remove_suffix(1);
    return std::string(defaultValue);
}

int GetProfileInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue)
{
    const std::optional<std::string> value = ReadValue(file, section, key);
    // An empty value reads as the default, as the Win32 call does.
    if (!value || value->empty())
        return defaultValue;
    return ParseProfileInt(*value);
}

bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key, std::string_view value)
{
    if (!ValidSectionName(section) || !ValidKeyName(key) || HasLineBreak(value))
        return false;
    std::lock_guard lock(WriteMutex());
    std::string bytes;
    if (Load(file, bytes) == Loaded::Unreadable)
        return false;
    return Save(file, bytes, WriteSplice(bytes, TrimSpaces(section), TrimSpaces(key), value));
}

bool DeleteProfileKey(const std::string& file, std::string_view section, std::string_view key)
{
    std::lock_guard lock(WriteMutex());
    std::string bytes;
    if (Load(file, bytes) == Loaded::Unreadable)
        return false;
    const std::optional<Section> s = FindSection(bytes, TrimSpaces(section));
    if (!s)
        return true;  // nothing to delete is not a failure
    const std::optional<ProfileLine> line = FindKey(bytes, *s, TrimSpaces(key));
    if (!line)
        return true;
    return Save(file, bytes, Splice{line->begin, line->next, {}});
}

bool DeleteProfileSection(const std::string& file, std::string_view section)
{
    std::lock_guard lock(WriteMutex());
    std::string bytes;
    if (Load(file, bytes) == Loaded::Unreadable)
        return false;
    const std::optional<Section> s = FindSection(bytes, TrimSpaces(section));
    if (!s)
        return true;
    return Save(file, bytes, Splice{s->header.begin, s->end, {}});
}

std::string EncodeProfileStruct(const void* data, std::size_t size)
{
    constexpr const char* kHex = plat::kUpperHexDigits;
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
    const std::optional<std::string> value = ReadValue(file, section, key);
    return value && DecodeProfileStruct(*value, data, size);
}

bool WriteProfileStruct(const std::string& file, std::string_view section, std::string_view key, const void* data,
                        std::size_t size)
{
    return WriteProfileString(file, section, key, EncodeProfileStruct(data, size));
}

std::vector<std::string> GetProfileSectionNames(const std::string& file)
{
    std::string bytes;
    Load(file, bytes);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (auto line = NextSectionLine(bytes, 0); line; line = NextSectionLine(bytes, line->next)) {
        std::string name = GbkToUtf8(line->name);
        if (seen.insert(FoldedName(name)).second)
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> GetProfileKeys(const std::string& file, std::string_view section)
{
    std::string bytes;
    Load(file, bytes);
    std::vector<std::string> keys;
    const std::optional<Section> s = FindSection(bytes, TrimSpaces(section));
    if (!s)
        return keys;
    std::unordered_set<std::string> seen;
    ForEachLine(bytes, *s, [&](const ProfileLine& line) {
        if (line.kind != LineKind::Key)
            return;
        std::string name = GbkToUtf8(line.name);
        if (seen.insert(FoldedName(name)).second)
            keys.push_back(std::move(name));
    });
    return keys;
}

}  // namespace plat
