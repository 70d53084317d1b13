#pragma once

// The OTC fund branch's own window ("\基金\场外基金", form 11031): a browser showing the program's
// local page "Plugins/jspage/OTCTips.html" beside the program, loaded at creation and at every
// refresh. The page's folder is created when missing; a missing page shows the browser's empty
// page. It sends no requests. UI thread.
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <string>

class IWebBrowser;

class COTCFundTips final : public CWidgetWnd, public ITradeBusiWnd {
public:
    static constexpr int kBrowserId = 11121;
    static constexpr const char* kPageFolder = "Plugins/jspage/";
    static constexpr const char* kPageName = "OTCTips.html";

    COTCFundTips();
    ~COTCFundTips() override;

    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new COTCFundTips; }
    // The page's path under programFolder (with or without its trailing separator); the page's
    // folder is created when missing.
    [[nodiscard]] static std::string PagePath(const std::string& programFolder);

    // ITradeBusiWnd, in its slot order.
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new COTCFundTips; }
    BOOL PreTranslateMessage(MSG*) override { return TRUE; }
    void Reserved7(void*, void*) override {}

    [[nodiscard]] const std::string& PagePath() const { return m_pagePath; }
    [[nodiscard]] IWebBrowser* Browser() const { return m_browser.get(); }

private:
    std::unique_ptr<IWebBrowser> m_browser;
    std::string m_pagePath;
};
