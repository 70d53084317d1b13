#pragma once

// A document the investor reads and acknowledges (a contract as PDF): the browser fills the
// screen, the statement check box becomes usable once the document is complete, and OK only
// while the box is checked. DoModal answers IDOK for OK, IDCANCEL for "取消", the title bar or
// Escape. Only http and https addresses are shown. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <array>
#include <memory>
#include <string>

class CWidgetWnd;
class IWebBrowser;

namespace mirelle {

class CPDFBrowserDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 11015;
    static constexpr int kBrowserId = 11076;
    static constexpr int kStatementId = 11077;
    static constexpr int kRemainingId = 11011;

    // The four numbers the caller hands along are not used, for placement or otherwise.
    CPDFBrowserDlg(std::string address, std::string caption, const std::array<int, 4>& block, CWnd* parent = nullptr);
    ~CPDFBrowserDlg() override;

    [[nodiscard]] IWebBrowser* Browser() const { return m_browser.get(); }

protected:
    bool OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void Layout(int cx, int cy);

    std::string m_address;
    std::string m_caption;
    std::unique_ptr<IWebBrowser> m_browser;
};

// The handler of the statement check box: OK usable exactly while the box is checked.
void EnableOkOnReadCheck(CWidgetWnd& dialog);

}  // namespace mirelle
