#pragma once

// The investor holds no valid e-signature agreement: the notice names where to sign one (the
// brokerage's online business site) and the service hotline. OK alone. UI thread.
#include "Business/Mirelle/Suitability/CNoticeTextDlg.h"

namespace mirelle {

class CConfirmDlg final : public CNoticeTextDlg {
public:
    static constexpr SNoticeTextForm kForm{11010, "适当性确认", "确定", 11043};

    // The site's name and address and the hotline are the deployment's.
    CConfirmDlg(std::string siteName, std::string siteAddress, std::string hotline, CWnd* parent = nullptr);

    [[nodiscard]] std::string NoticeText() const override;

private:
    std::string m_siteName;
    std::string m_siteAddress;
    std::string m_hotline;
};

}  // namespace mirelle
