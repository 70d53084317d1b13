#pragma once

// A page the investor confirms: a suitability notice given as HTML text, or a disclosure page
// given by its address, in a browser control with "确定" and "取消". The same object may be
// shown again with another page. DoModal answers IDOK for "确定", IDCANCEL for "取消", the title
// bar or Escape. Only http and https addresses are shown; HTML text gets no local-file access
// and no page script object. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class IWebBrowser;

namespace mirelle {

class CWebConfirmDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 11018;
    static constexpr int kBrowserId = 11089;

    enum class EPage {
        Address,
        Html,
        Guess,  // an address when it begins with "http://" or holds "://", HTML text otherwise
    };

    explicit CWebConfirmDlg(CWnd* parent = nullptr);
    ~CWebConfirmDlg() override;

    // Before DoModal; without it the dialog shows the brokerage's web site.
    void SetPage(EPage kind, std::string text);
    // Whether the page is shown as an address.
    [[nodiscard]] bool IsAddress() const;
    [[nodiscard]] const std::string& PageText() const { return m_text; }
    [[nodiscard]] IWebBrowser* Browser() const { return m_browser.get(); }

    // Shows the text in the browser as a document of its own.
    void LoadHtmlText(const std::string& html);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    EPage m_kind = EPage::Address;
    std::string m_text;
    std::unique_ptr<IWebBrowser> m_browser;
};

// Whether an address is one the fund windows' browsers may go to: http or https.
[[nodiscard]] bool IsWebAddress(const std::string& address);

}  // namespace mirelle
