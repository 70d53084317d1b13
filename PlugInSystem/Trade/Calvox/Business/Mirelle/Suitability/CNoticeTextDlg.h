#pragma once

// A notice the investor must acknowledge: a read-only text that wraps at the dialog's width and
// one button; the template's second button stays hidden. DoModal answers IDOK for the button,
// IDCANCEL for the title bar or Escape. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <string>

class QTextEdit;

namespace mirelle {

struct SNoticeTextForm {
    int templateId;
    const char* caption;
    const char* okText;
    int textId;
};

class CNoticeTextDlg : public CDialog {
public:
    [[nodiscard]] const SNoticeTextForm& Form() const { return m_form; }

protected:
    CNoticeTextDlg(const SNoticeTextForm& form, CWnd* parent);

    bool OnInitDialog() override;
    // The text shown, asked for when the dialog opens.
    [[nodiscard]] virtual std::string NoticeText() const = 0;

private:
    SNoticeTextForm m_form;
};

}  // namespace mirelle
