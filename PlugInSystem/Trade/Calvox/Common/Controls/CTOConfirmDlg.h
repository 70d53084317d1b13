#pragma once

// The order confirmation: a question icon, the order's text of one or more lines (CR LF between
// them) in a large font and the caller's colour, an optional link to a web page under the text
// (opened as the installation's pages are, Common/Controls/OfferedPage.h: an address that is no
// page offered says so), and OK with the caller's caption, with or without Cancel. It sizes itself to the text and
// stands in the middle of the screen. DoModal answers IDOK when the investor confirms. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/OrderDialogLayout.h"
#include "Platform/Widgets/CDialog.h"

#include <string>

class CXHyperLink;
class QPushButton;

class CTOConfirmDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 3113;
    static constexpr int kLinkId = 10000;

    // pageAddress: the link's target; empty for no link.
    CTOConfirmDlg(int templateId, std::string pageAddress, CWnd* parent = nullptr);
    ~CTOConfirmDlg() override;

    // Before DoModal. textColour is 0x00bbggrr; a non-null singleButton shows OK alone.
    void SetContent(std::string text, std::string caption, COLORREF textColour, std::string buttonText,
                    const void* singleButton);

    [[nodiscard]] int TemplateId() const { return m_templateId; }
    [[nodiscard]] const std::string& Text() const { return m_text; }
    [[nodiscard]] const std::string& Caption() const { return m_caption; }
    [[nodiscard]] const std::string& ButtonText() const { return m_buttonText; }
    [[nodiscard]] const std::string& PageAddress() const { return m_pageAddress; }
    [[nodiscard]] COLORREF TextColour() const { return m_textColour; }
    [[nodiscard]] const SOrderConfirmLayout& Layout() const { return m_layout; }

protected:
    bool OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    int m_templateId;
    std::string m_pageAddress;
    std::string m_text;
    std::string m_caption;
    COLORREF m_textColour = 0;
    std::string m_buttonText;
    bool m_singleButton = false;
    SOrderConfirmLayout m_layout;
    bool m_laidOut = false;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    CXHyperLink* m_link = nullptr;
};
