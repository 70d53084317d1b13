#pragma once

// The keys and values of one section of an enciphered settings file. Keys compare exactly
// (letter case matters); a later value of a key replaces the earlier one.
#include <map>
#include <string>
#include <string_view>

class CININode final {
public:
    void SetValue(std::string key, std::string value) { m_values[std::move(key)] = std::move(value); }
    // Null when the key is absent.
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& Values() const { return m_values; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};
