// The login sequence's two ways into the login dialog: before the host's main window shows, and
// after a logged-in channel was lost.
#include "Business/Corvana/Login/CLoginDlg.h"
#include "Business/Corvana/Login/CLoginSequence.h"
#include "Business/Corvana/Login/CLoginSequenceBackend.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Common/Interfaces/IMainApp.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"
#include "Services/Utility/SystemVersion.h"

#include <cstdint>
#include <string>

namespace {

// The product whose trading view checks disclosures to sign after a login.
constexpr int kConditionalOrderProduct = 3;

}  // namespace

BOOL CLoginSequence::ShowLoginDialog()
{
    IMainApp* host = m_session.settings.Host();
    if (host == nullptr)
        return FALSE;
    const HWND main = host->GetMainHwnd();
    if (!plat::IsWindow(main))
        return FALSE;
    CLoginSequenceBackend backend(*this, m_session);
    CLoginDlg dialog(backend, CWnd::FromHandle(main));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (const HWND view = m_session.login.TradeViewWindow(); view != kNullHwnd) {
        (void)plat::PostMessage(view, WM_TRADEVIEW_LOGGEDIN, 0, 0);
        const int product = m_session.settings.Settings().ProductId();
        const BOOL oldSystem = IsXPOrLowerSystem();
        m_session.logs.WriteLog("ProductId = " + std::to_string(product) +
                                "  IsXPOrLowerSystem = " + std::to_string(oldSystem != FALSE ? 1 : 0));
        if (product == kConditionalOrderProduct && oldSystem == FALSE)
            (void)plat::PostMessage(view, WM_TRADEVIEW_CAPITALFLOWCHECK, 0, 0);
    }
    return TRUE;
}

BOOL CLoginSequence::ShowReloginDialog(DWORD accountLow, DWORD accountHigh)
{
    CLoginSequenceBackend backend(*this, m_session);
    CLoginDlg dialog(backend, nullptr);
    // Both halves 0 or a negative number propose nothing.
    const auto account = static_cast<std::int64_t>((static_cast<std::uint64_t>(accountHigh) << 32) | accountLow);
    dialog.SetAccountText(account);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    (void)plat::PostMessage(m_session.login.TradeViewWindow(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    return TRUE;
}
