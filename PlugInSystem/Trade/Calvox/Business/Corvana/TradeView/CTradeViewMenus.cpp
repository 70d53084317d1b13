// The trading view's system menu and account menu, popped up under their title-bar buttons.
#include "Business/Corvana/TradeView/BusinessMenus.h"
#include "Business/Corvana/TradeView/CSystemSetDlg.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/PluginMenuItems.h"
#include "Common/Controls/COwnDrawMenu.h"
#include "Common/Controls/OfferedPage.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Platform/Folders.h"
#include "Platform/Presenter.h"
#include "Platform/ProfileFile.h"
#include "Services/Settings/CSettings.h"

#include <QCursor>

#include <string>

namespace {

// Each number goes into AppendMenu and comes back from TrackPopupMenu as the user's choice. They
// must stay below kPluginMenuFirstCommand (500000), because the default branch in OnSystemMenu
// takes anything from there up as a plug-in entry.
enum SystemMenuCommand : int {
    kSettingsCommand = 1000,
    kStatusCommand = 1001,
    kTipsCommand = 1002,
    kAnnouncementCommand = 1003,
    kBranchAnnouncementCommand = 1004,
    kConditionalHelpCommand = 1005,
    kGrowthBoardCommand = 1006,
};
// The same numbers in the account menu.
constexpr int kAddAccountCommand = 1000;
constexpr const char* kTipsText =
    "尊敬的投资者，您好！\r\n     "
    "目前我司可用于证券交易方式有：电脑交易软件、手机APP、电话自助委托、营业部现场（柜台系统）等多种方式。\r\n    "
    "如因网络、系统、通讯线路等原因致使其中一项交易方式无法使用时，为维护您的投资利益，请务必立即尝试其他可用交易方"
    "式，并请及时向我司营业部或客服反馈，我们将尽快协助您解决出现的问题。";

// The two web pages are the deployment's: section "SystemMenu" of Settings/Product.ini; an
// installation that names none there does not offer the entry.
void OpenDeploymentPage(HWND owner, const char* key)
{
    OpenOfferedPage(owner,
                    plat::GetProfileString(plat::ProgramFolder() + "Settings/Product.ini", "SystemMenu", key, ""));
}

// QRect's bottomLeft is the last row inside the button, so one more pixel puts the menu directly
// beneath it: a button with top 10 and height 20 gives y 29 + 1 = 30. Without a button the menu
// opens at the pointer.
QPoint MenuPlace(const std::optional<QRect>& button)
{
    return button ? button->bottomLeft() + QPoint(0, 1) : QCursor::pos();
}

}  // namespace

// Builds the menu afresh on each call, so the product check and the plug-in entries reflect the
// present state. The chosen command runs after the menu has been destroyed.
void CTradeView::OnSystemMenu(std::optional<QRect> buttonOnScreen)
{
    COwnDrawMenu menu;
    menu.CreatePopupMenu();
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kSettingsCommand, "交易系统设置");
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw | COwnDrawMenu::kDisabled, kStatusCommand, "系统状态");
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kTipsCommand, "系统提示");
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kAnnouncementCommand, "系统公告");
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kBranchAnnouncementCommand, "营业部公告");
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kGrowthBoardCommand, "开通创业板");
    ITradeBusiWndManager* manager = m_session.sending.Manager();
    // The manager may be null; the help entry is then left out, as it is for other products.
    if (manager != nullptr && manager->GetProductId() == kConditionalOrderProduct)
        (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kConditionalHelpCommand, "条件下单帮助文档");
    (void)AppendPluginMenuItems(menu, m_systemMenuItems.get());
    const int command = menu.TrackPopupMenu(MenuPlace(buttonOnScreen), GetWidget());
    menu.DestroyMenu();
    switch (command) {
    case kSettingsCommand: {
        // Without a host the dialog gets kNullHwnd as its owner.
        IMainApp* host = m_session.settings.Host();
        CSystemSetDlg dialog(host != nullptr ? host->GetMainHwnd() : kNullHwnd, Dpi());
        // The dialog edits its own copy of the minutes; leaving it other than with OK keeps
        // m_settings as it was.
        dialog.lockMinutes = m_settings.lockMinutes;
        if (dialog.DoModal() == IDOK)
            m_settings.lockMinutes = dialog.lockMinutes;
        break;
    }
    case kTipsCommand: (void)plat::MessageBox(GetSafeHwnd(), kTipsText, "提示", MB_OK | MB_ICONINFORMATION); break;
    case kAnnouncementCommand:
    case kBranchAnnouncementCommand: (void)plat::MessageBox(GetSafeHwnd(), "系统当前没有公告！", "提示", MB_OK); break;
    case kConditionalHelpCommand: OpenDeploymentPage(GetSafeHwnd(), "ConditionalOrderHelpPage"); break;
    case kGrowthBoardCommand: OpenDeploymentPage(GetSafeHwnd(), "GrowthBoardPage"); break;
    // Plug-in entries are looked up again by index, since the list may have changed while the menu
    // was open. A number below 500000 without a case above, such as kStatusCommand, does nothing
    // here.
    default: (void)RunPluginMenuCommand(m_systemMenuItems.get(), command); break;
    }
}

void CTradeView::OnAccountMenu(std::optional<QRect> buttonOnScreen)
{
    COwnDrawMenu menu;
    menu.CreatePopupMenu();
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw, kAddAccountCommand, "添加帐号");
    (void)menu.AppendMenu(COwnDrawMenu::kOwnerDraw | COwnDrawMenu::kDisabled, kStatusCommand, "系统状态");
    const int command = menu.TrackPopupMenu(MenuPlace(buttonOnScreen), GetWidget());
    menu.DestroyMenu();
    // 1000 is also kSettingsCommand, which does no harm because each menu interprets its own
    // result.
    if (command != kAddAccountCommand)
        return;
    ITradeBusiWndManager* manager = m_session.sending.Manager();
    // The message appears when ShowLoginDialog returns non-zero; a null manager or a zero result
    // ends silently.
    if (manager != nullptr && manager->ShowLoginDialog() != 0)
        (void)plat::MessageBox(GetSafeHwnd(), "账号添加成功！", "消息", MB_OK);
}
