/*
 * Keeps named texts and 32-bit numbers, grouped under key paths, in one small file per user. Calls
 * that touch the file take a single process-wide lock, parse the whole file into a list of keys
 * and search it without regard to case; a change edits that list and writes the file out anew. A
 * value travels as one string whose "s:" or "d:" prefix carries its type: setters add the prefix,
 * getters check and strip it. The load and save helpers take no lock themselves and rely on their
 * caller holding it.
 */
#include "Platform/RegistryStore.h"
#include "Platform/AsciiCase.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"

#include <charconv>
#include <mutex>
#include <vector>

namespace plat {
namespace {

// The store is one small UTF-8 file: a "[key path]" line per key, then "name=s:text" or
// "name=d:decimal" lines. Texts escape '\', CR and LF so that any value stays on its line.
constexpr const char* kStoreName = "registry.ini";
constexpr std::size_t kMaxStoreBytes = 4u * 1024u * 1024u;
// The store may hold per-user secrets (remembered account names), so only the user reads it.
constexpr unsigned kStoreMode = 0600;

struct Value {
    std::string name;
    std::string data;  // "s:..." or "d:..." as stored, unescaped
};

struct Key {
    std::string path;
    std::vector<Value> values;
};

// Every call reads, and every change rewrites, the whole file under this lock, so threads
// of this process never interleave their changes.
std::mutex& StoreMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The backslash is doubled as well as the line breaks being replaced; otherwise a text holding a
// real backslash followed by n would come back as a line feed.
std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out.push_back(c);
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        // Any character other than n or r stands for itself, which turns a doubled backslash back
        // into one.
        out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

// Key paths and value names that would break the line structure are refused.
bool ValidKeyPath(std::string_view path)
{
    return !path.empty() && path.find_first_of("[]\r\n") == std::string_view::npos;
}

// An '=' would end the name early on loading, and a '[' could make the line read as a header. An
// empty name passes: its line starts with '=' and loads back as an empty name.
bool ValidValueName(std::string_view name)
{
    return name.find_first_of("=[\r\n") == std::string_view::npos;
}

std::string StorePath()
{
    return UserConfigFolder() + kStoreName;
}

std::vector<Key> LoadKeys()
{
    std::vector<Key> keys;
    std::string bytes;
    if (!ReadWholeFile(StorePath(), bytes, kMaxStoreBytes))
        return keys;
    std::string_view all = bytes;
    while (!all.empty()) {
        const auto lf = all.find('\n');
        std::string_view line = all.substr(0, lf);
        all.remove_prefix(lf == std::string_view::npos ? all.size() : lf + 1);
        // Drops the CR of a CR LF ending. A CR belonging to a value is stored escaped, so it is
        // not lost here.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Headers are tested before looking for '=', so a key path that contains one is still read
        // as a path.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            keys.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // The first '=' ends the name; later ones belong to the data. Blank lines and values ahead
        // of the first header are skipped.
        const auto eq = line.find('=');
        if (keys.empty() || eq == std::string_view::npos)
            continue;
        keys.back().values.push_back({std::string(line.substr(0, eq)), Unescape(line.substr(eq + 1))});
    }
    return keys;
}

bool SaveKeys(const std::vector<Key>& keys)
{
    std::string out;
    for (const Key& key : keys) {
        // A key whose last value was deleted disappears from the file here.
        if (key.values.empty())
            continue;
        out += '[' + key.path + "]\n";
        for (const Value& v : key.values)
            out += v.name + '=' + Escape(v.data) + '\n';
        out += '\n';
    }
    AtomicWriteOptions options;
    options.mode = kStoreMode;
    return WriteFileAtomic(StorePath(), out, nullptr, options);
}

Key* FindStoredKey(std::vector<Key>& keys, std::string_view path)
{
    for (Key& k : keys) {
        if (EqualsNoCase(k.path, path))
            return &k;
    }
    return nullptr;
}

Value* FindStoredValue(Key& key, std::string_view name)
{
    for (Value& v : key.values) {
        if (EqualsNoCase(v.name, name))
            return &v;
    }
    return nullptr;
}

std::optional<std::string> GetData(std::string_view key, std::string_view name)
{
    std::lock_guard lock(StoreMutex());
    std::vector<Key> keys = LoadKeys();
    Key* k = FindStoredKey(keys, key);
    if (!k)
        return std::nullopt;
    const Value* v = FindStoredValue(*k, name);
    if (!v)
        return std::nullopt;
    return v->data;
}

bool SetData(std::string_view key, std::string_view name, std::string data)
{
    if (!ValidKeyPath(key) || !ValidValueName(name))
        return false;
    // Load, edit and save share one hold of the lock; letting go in between could lose another
    // thread's change.
    std::lock_guard lock(StoreMutex());
    std::vector<Key> keys = LoadKeys();
    Key* k = FindStoredKey(keys, key);
    if (!k) {
        keys.push_back({std::string(key), {}});
        // The pointer stays valid because the list of keys does not grow again before the save.
        k = &keys.back();
    }
    // The data is replaced together with its prefix, so setting a number over a text also changes
    // the type.
    if (Value* v = FindStoredValue(*k, name))
        v->data = std::move(data);
    else
        k->values.push_back({std::string(name), std::move(data)});
    return SaveKeys(keys);
}

}  // namespace

std::optional<std::string> RegGetString(std::string_view key, std::string_view name)
{
    const auto data = GetData(key, name);
    if (!data || data->rfind("s:", 0) != 0)
        return std::nullopt;
    return data->substr(2);
}

std::optional<std::uint32_t> RegGetDword(std::string_view key, std::string_view name)
{
    const auto data = GetData(key, name);
    if (!data || data->rfind("d:", 0) != 0)
        return std::nullopt;
    std::uint32_t value = 0;
    const char* first = data->data() + 2;
    const char* last = data->data() + data->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The digits must fill the rest of the data: "d:12x" stops early, "d:" has no digits and
    // "d:4294967296" is out of range, so all three give no value.
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

bool RegSetString(std::string_view key, std::string_view name, std::string_view value)
{
    return SetData(key, name, "s:" + std::string(value));
}

bool RegSetDword(std::string_view key, std::string_view name, std::uint32_t value)
{
    return SetData(key, name, "d:" + std::to_string(value));
}

bool RegDeleteValue(std::string_view key, std::string_view name)
{
    std::lock_guard lock(StoreMutex());
    std::vector<Key> keys = LoadKeys();
    Key* k = FindStoredKey(keys, key);
    if (!k)
        return false;
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
        if (EqualsNoCase(it->name, name)) {
            k->values.erase(it);
            return SaveKeys(keys);
        }
    }
    return false;  // as the registry: deleting a value that is not there fails
}

bool RegKeyExists(std::string_view key)
{
    if (!ValidKeyPath(key))
        return false;
    std::lock_guard lock(StoreMutex());
    for (const Key& k : LoadKeys()) {
        if (k.values.empty() || k.path.size() < key.size())
            continue;
        const std::string_view head = std::string_view(k.path).substr(0, key.size());
        // The match must end at a whole path component: "Software\App" is found through
        // "Software\App\Settings" but not through "Software\Apple".
        const bool below = k.path.size() == key.size() || k.path[key.size()] == '\\';
        if (below && EqualsNoCase(head, key))
            return true;
    }
    return false;
}

}  // namespace plat
