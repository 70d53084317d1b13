#pragma once

// The flow agreement in a browser control with a forced reading time: the agree button starts
// disabled, counts the seconds down in its caption and becomes "同意签署" after six seconds;
// "暂不签署" declines at any time. Neither Escape nor the window's close ends it: the investor
// chooses with a button. The page is loaded again one and two seconds after opening, as a page
// written just before may not be complete at the first load. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class IWebBrowser;
class QPushButton;
class QSize;

class CCapitalFlowBrowserDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 7061;
    static constexpr int kBrowserId = 7087;
    static constexpr int kAgreeId = IDOK;
    static constexpr int kDeclineId = IDCANCEL;
    static constexpr UINT_PTR kCountdownTimer = 10000;
    static constexpr int kCountdownStart = 5;

    // address: a file path or URL; rect: only its width and height count, the outer size.
    // centreOver: the window to centre on (the host's main window), null for none.
    CCapitalFlowBrowserDlg(std::string address, std::string title, const RECT& rect, CWnd* parent = nullptr,
                           int dpi = 96, HWND centreOver = kNullHwnd);
    ~CCapitalFlowBrowserDlg() override;

    [[nodiscard]] IWebBrowser* Browser() const { return m_browser.get(); }

protected:
    bool OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void Layout(const QSize& client);
    void LoadAgain();

    std::string m_address;
    std::string m_title;
    RECT m_rect;
    int m_countdown = kCountdownStart;
    int m_dpi;
    HWND m_centreOver;
    std::unique_ptr<IWebBrowser> m_browser;
    QPushButton* m_agree = nullptr;
    QPushButton* m_decline = nullptr;
};
