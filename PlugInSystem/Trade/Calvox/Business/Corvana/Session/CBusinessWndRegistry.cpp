#include "Business/Corvana/Session/CBusinessWndRegistry.h"

#include "Common/Interfaces/ITradeBusiWnd.h"

#include <algorithm>
#include <vector>

void CBusinessWndRegistry::Register(const char* menuPath, ITradeBusiWnd* prototype)
{
    if (menuPath == nullptr)
        return;
    m_windows.insert_or_assign(menuPath, prototype);
}

ITradeBusiWnd* CBusinessWndRegistry::Find(const char* menuPath) const
{
    if (menuPath == nullptr)
        return nullptr;
    const auto it = m_windows.find(menuPath);
    return it != m_windows.end() ? it->second : nullptr;
}

bool CBusinessWndRegistry::Contains(const char* menuPath) const
{
    return menuPath != nullptr && m_windows.contains(menuPath);
}

std::vector<std::string> CBusinessWndRegistry::Paths() const
{
    std::vector<std::string> paths;
    paths.reserve(m_windows.size());
    for (const auto& entry : m_windows)
        paths.push_back(entry.first);
    std::sort(paths.begin(), paths.end());
    return paths;
}

void CBusinessWndRegistry::CloseAll()
{
    // Every entry is cleared before any Close runs: a Close that registers or looks up again
    // neither invalidates this walk nor reaches a window that is being closed. A prototype
    // registered under two paths is closed once, since Close may free it.
    std::vector<ITradeBusiWnd*> open;
    for (auto& [path, window] : m_windows) {
        if (window != nullptr && std::find(open.begin(), open.end(), window) == open.end())
            open.push_back(window);
        window = nullptr;
    }
    for (ITradeBusiWnd* window : open)
        window->Close();
}
