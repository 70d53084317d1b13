#pragma once

// The business windows the plug-ins offer, by menu path ("\股票\买入"): each path names the
// prototype the trading view asks for a new instance. Paths are compared byte for byte, case
// and trailing separators included. The prototypes belong to the plug-ins that registered
// them. UI thread only.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class ITradeBusiWnd;

class CBusinessWndRegistry {
public:
    // Adds the path, or gives an existing path the new prototype. A null path is ignored.
    void Register(const char* menuPath, ITradeBusiWnd* prototype);
    // The prototype of the path; null for an unknown or null path, and after CloseAll.
    [[nodiscard]] ITradeBusiWnd* Find(const char* menuPath) const;
    // Closes every registered prototype once and forgets it; the paths stay registered.
    void CloseAll();

    [[nodiscard]] bool Contains(const char* menuPath) const;
    [[nodiscard]] std::size_t PathCount() const { return m_windows.size(); }
    // Every registered path, in byte order.
    [[nodiscard]] std::vector<std::string> Paths() const;

private:
    std::unordered_map<std::string, ITradeBusiWnd*> m_windows;
};
