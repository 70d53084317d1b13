#pragma once

// The shared confirmation dialog: a message of one or more lines (CR LF between them) in a
// chosen colour beside a question icon, with "确定" and "取消" or "确定" alone. It sizes itself
// to the message. DoModal answers IDOK ("确定" or Enter) or IDCANCEL ("取消" or Esc, also with
// OK only). There is no close box. UI thread.
#include "Common/Controls/ConfirmDlgLayout.h"
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class QPushButton;

class CConfirmDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 7022;

    // dpi: the host's screen resolution, which every size of the dialog scales with.
    CConfirmDlg(CWnd* parent, int dpi);
    ~CConfirmDlg() override;

    // Before DoModal. textColour is 0x00bbggrr; an empty okText keeps "确定".
    void SetParams(std::string text, std::string caption, unsigned textColour, std::string okText, bool okOnly);

    [[nodiscard]] const std::string& Text() const { return m_text; }
    // The layout made by OnInitDialog (for the tests and the window's own resizing).
    [[nodiscard]] const SConfirmDlgLayout& Layout() const { return m_layout; }

protected:
    bool OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void PlaceButtons(const SConfirmButtons& buttons);

    bool m_okOnly = false;
    std::string m_text;
    unsigned m_textColour = 0;
    std::string m_okText;
    std::string m_caption;
    int m_dpi;
    SConfirmDlgLayout m_layout;
    bool m_laidOut = false;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
