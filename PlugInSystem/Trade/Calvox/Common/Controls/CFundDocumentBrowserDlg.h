#pragma once

// A document the investor must read before a fund order: the page in a browser control and an
// OK button that stays disabled while a countdown runs (five ticks of a second, then one more
// that enables it, so OK is usable six seconds after the dialog opened). DoModal answers IDOK
// only after the countdown; the title bar and Escape answer IDCANCEL. A page that fails to load
// still counts down. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class IWebBrowser;
class QObject;
class QPushButton;
class QSize;

// The texts and ids that tell the two documents apart.
struct SFundDocumentDlgForm {
    int templateId;
    const char* title;
    const char* countdownFormat;  // "%d" takes the seconds left
    int checkBoxId;               // hidden: the investor's statement
    int remainingId;              // hidden: the seconds still to wait
};

class CFundDocumentBrowserDlg : public CDialog {
public:
    static constexpr int kBrowserId = 11076;
    static constexpr UINT_PTR kCountdownTimer = 10000;
    static constexpr int kCountdownStart = 5;

    ~CFundDocumentBrowserDlg() override;

    [[nodiscard]] IWebBrowser* Browser() const { return m_browser.get(); }
    [[nodiscard]] const SFundDocumentDlgForm& Form() const { return m_form; }
    // Before DoModal: the object the control offers its pages as window.external (the plug-in
    // that shows the dialog keeps it alive); none by default.
    void SetPageBridge(QObject* bridge) { m_bridge = bridge; }

protected:
    // rect: the window's size is its width and height.
    CFundDocumentBrowserDlg(const SFundDocumentDlgForm& form, std::string address, std::string caption,
                            const RECT& rect, CWnd* parent);

    bool OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void Layout(const QSize& client);

    SFundDocumentDlgForm m_form;
    std::string m_address;
    std::string m_caption;
    RECT m_rect;
    int m_countdown = kCountdownStart;
    std::unique_ptr<IWebBrowser> m_browser;
    QObject* m_bridge = nullptr;
    QPushButton* m_ok = nullptr;
};
