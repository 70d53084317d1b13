#pragma once

// The suitability check refuses the sale: the caller's text and a confirming button alone.
// UI thread.
#include "Business/Mirelle/Suitability/CNoticeTextDlg.h"

namespace mirelle {

class CAdequacyConfirmDlg final : public CNoticeTextDlg {
public:
    static constexpr SNoticeTextForm kForm{11023, "适当性确认", "确认", 11106};

    explicit CAdequacyConfirmDlg(CWnd* parent = nullptr) : CNoticeTextDlg(kForm, parent) {}

    // Set before DoModal.
    std::string m_text;

    [[nodiscard]] std::string NoticeText() const override { return m_text; }
};

}  // namespace mirelle
