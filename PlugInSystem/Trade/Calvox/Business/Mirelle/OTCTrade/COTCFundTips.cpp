/*
 * Shows a local page in a browser that fills a child window of the host's view. Create builds
 * window, browser and page path in that order and ends in Refresh, which loads the page and can be
 * called again later. Close ends the object's life.
 */
#include "Business/Mirelle/OTCTrade/COTCFundTips.h"

#include "Business/Mirelle/Suitability/CImpIDispatch.h"
#include "Common/Controls/WindowBrowser.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QUrl>
#include <QWidget>

#include <array>

COTCFundTips::COTCFundTips() = default;

COTCFundTips::~COTCFundTips() = default;

void* COTCFundTips::QueryInterface(int id)
{
    // Both casts matter: the two bases sit at different addresses, and a void pointer can no
    // longer be adjusted.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

std::string COTCFundTips::PagePath(const std::string& programFolder)
{
    // "C:/app" and "C:/app/" both give "C:/app/Plugins/jspage/OTCTips.html".
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    folder += kPageFolder;
    // A failure shows as the browser's page for a missing file.
    (void)CreateFolderTree(folder);
    return folder + kPageName;
}

BOOL COTCFundTips::Create(IView* host)
{
    IMainApp* app = PluginHost();
    if (host == nullptr || app == nullptr || PluginManager() == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(new QWidget, parent))
        return FALSE;
    m_browser = FillWindowWithBrowser(*this, kBrowserId);
    // Set before the first Refresh, so the page's scripts find the object when they load.
    if (m_browser != nullptr)
        m_browser->SetBridge(&mirelle::PageScriptObject());
    std::array<char, 261> folder{};
    app->GetAppDir(folder.data(), static_cast<int>(folder.size() - 1));
    m_pagePath = PagePath(folder.data());
    Refresh();
    return TRUE;
}

void COTCFundTips::Close()
{
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    // The object must come from new, and the caller may not touch it afterwards.
    delete this;
}

void COTCFundTips::Refresh()
{
    // The program's own file, as a local page: the browser lets it read nothing beyond it.
    if (m_browser != nullptr && !m_pagePath.empty())
        m_browser->Navigate(QUrl::fromLocalFile(QString::fromStdString(m_pagePath)).toString().toStdString());
}
