/*
 * Builds the notice text from a site name, a site address and a hotline handed over at
 * construction; the base dialog asks for it through NoticeText when it opens.
 */
#include "Business/Mirelle/Suitability/CConfirmDlg.h"

#include <utility>

namespace mirelle {

CConfirmDlg::CConfirmDlg(std::string siteName, std::string siteAddress, std::string hotline, CWnd* parent)
    : CNoticeTextDlg(kForm, parent), m_siteName(std::move(siteName)), m_siteAddress(std::move(siteAddress)),
      m_hotline(std::move(hotline))
{
}

std::string CConfirmDlg::NoticeText() const
{
    return "您好！由于您尚未进行有效的电子签名认证，无法继续进行后续的业务操作，您可以通过浏览器访问" + m_siteName +
           "（" + m_siteAddress + "）" + " 选择“电子签名约定书”按指引办理。如有疑问请电询" + m_hotline;
}

}  // namespace mirelle
