#pragma once

// What the query plug-in's web views share: a window filled by a browser, whose completed
// documents and "javascript:" messages go to the view, and the channel's events. UI thread.
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <initializer_list>
#include <memory>
#include <string>

class CTextTable;
class IWebBrowser;
struct TradeEventRecord;

class CWebPageView : public CWidgetWnd, public ITradeBusiWnd {
public:
    static constexpr int kBrowserId = 1061;

    CWebPageView();
    ~CWebPageView() override;

    // ITradeBusiWnd, in its slot order (Create, Close, Refresh and NewInstance are each view's)
    void* QueryInterface(int id) override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    BOOL PreTranslateMessage(MSG*) override { return TRUE; }
    void Reserved7(void*, void*) override {}

protected:
    // The window under the host's and the browser in it; false without a host or a window.
    bool CreateBrowserWindow(IView* host);
    // Cancels the outstanding requests among ids, then the window goes and the view with it.
    void CloseView(std::initializer_list<unsigned*> ids);
    [[nodiscard]] IWebBrowser* Browser() const { return m_browser.get(); }
    // The control has gone to the address; its document is still loading.
    virtual void OnNavigateComplete(const std::string& url) { (void)url; }
    virtual void OnDocumentComplete(const std::string& url) = 0;
    virtual void OnBeforeNavigate(const std::string& address, const std::string& document) = 0;
    virtual void OnTradeEvent(const TradeEventRecord* record) = 0;
    // A cell of an answer table, empty when missing.
    [[nodiscard]] static std::string Cell(const CTextTable& table, int row, const char* name);

private:
    std::unique_ptr<IWebBrowser> m_browser;
};
