#include "Common/Interfaces/IFlashOrerDlg.h"
#include "Common/Interfaces/ITrade2ZeltClientManager2.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"

#include "support/StubTradeBusiWndManager.h"
#include "support/VirtualSlot.h"

#include <gtest/gtest.h>

namespace {

using M = ITradeBusiWndManager;

// Every working position of the manager, and a sample of the fixed ones around them.
TEST(InterfaceSlots, ManagerOperationsKeepTheirPositions)
{
    EXPECT_EQ(VirtualSlot(&M::QueryInterface), 0);
    EXPECT_EQ(VirtualSlot(&M::ShowLoginDialog), 1);
    EXPECT_EQ(VirtualSlot(&M::RegisterBusinessWnd), 2);
    EXPECT_EQ(VirtualSlot(&M::RegisterFlashOrderDlg), 3);
    EXPECT_EQ(VirtualSlot(&M::GetCurrentAccount), 4);
    EXPECT_EQ(VirtualSlot(&M::UpdateCurrentAccountCredentials), 5);
    EXPECT_EQ(VirtualSlot(&M::SendRequest), 6);
    EXPECT_EQ(VirtualSlot(&M::SendRequestDefault), 7);
    EXPECT_EQ(VirtualSlot(&M::CancelRequest), 8);
    EXPECT_EQ(VirtualSlot(&M::SendFundQuery), 9);
    EXPECT_EQ(VirtualSlot(&M::SendPositionQuery), 10);
    EXPECT_EQ(VirtualSlot(&M::SendQuery410504), 11);
    EXPECT_EQ(VirtualSlot(&M::ParseAnswer), 12);
    EXPECT_EQ(VirtualSlot(&M::OpenBusinessFunction), 13);
    EXPECT_EQ(VirtualSlot(&M::ExportData), 14);
    EXPECT_EQ(VirtualSlot(&M::ShowConfirmDialog), 15);
    EXPECT_EQ(VirtualSlot(&M::GetMarketName), 16);
    EXPECT_EQ(VirtualSlot(&M::GetOrderStatusText), 17);
    EXPECT_EQ(VirtualSlot(&M::GetCurrencyName), 18);
    EXPECT_EQ(VirtualSlot(&M::IsBuyBsFlag), 19);
    EXPECT_EQ(VirtualSlot(&M::GetBsFlagName), 20);
    EXPECT_EQ(VirtualSlot(&M::GetMappedText), 21);
    EXPECT_EQ(VirtualSlot(&M::GetPriceFormat), 22);
    EXPECT_EQ(VirtualSlot(&M::GetDictItemName), 23);
    EXPECT_EQ(VirtualSlot(&M::GetListColumnConfig), 24);
    EXPECT_EQ(VirtualSlot(&M::GetFundListText), 25);
    EXPECT_EQ(VirtualSlot(&M::ShowExitDialog), 26);
    EXPECT_EQ(VirtualSlot(&M::ShowPricePanel), 27);
    EXPECT_EQ(VirtualSlot(&M::FillRequestHeader), 28);
    EXPECT_EQ(VirtualSlot(&M::GetSystemStatus), 29);
    EXPECT_EQ(VirtualSlot(&M::ShowColumnOrderDialog), 30);
    EXPECT_EQ(VirtualSlot(&M::GetUserListColumnConfig), 31);
    EXPECT_EQ(VirtualSlot(&M::ShowColumnSumDialog), 32);
    EXPECT_EQ(VirtualSlot(&M::HasAccountRight), 33);
    EXPECT_EQ(VirtualSlot(&M::GetMenuCommandItem), 34);
    EXPECT_EQ(VirtualSlot(&M::SaveUserListColumnConfig), 35);
    EXPECT_EQ(VirtualSlot(&M::SendToZeltClient), 36);
    EXPECT_EQ(VirtualSlot(&M::GetServerDateTime), 37);
    EXPECT_EQ(VirtualSlot(&M::GetExitUpdateFlag), 38);
    EXPECT_EQ(VirtualSlot(&M::GetProductId), 39);
    EXPECT_EQ(VirtualSlot(&M::SetPushWindow), 40);
    EXPECT_EQ(VirtualSlot(&M::ClearPushWindow), 41);
    EXPECT_EQ(VirtualSlot(&M::Reserved042), 42);
    EXPECT_EQ(VirtualSlot(&M::ExportListCtrl), 43);
    EXPECT_EQ(VirtualSlot(&M::Reserved048), 48);
    EXPECT_EQ(VirtualSlot(&M::ShowExitDialogOnSystemClose), 49);
    EXPECT_EQ(VirtualSlot(&M::Reserved085), 85);
    EXPECT_EQ(VirtualSlot(&M::GetStockNameSuffix), 86);
    EXPECT_EQ(VirtualSlot(&M::Reserved087), 87);
    EXPECT_EQ(VirtualSlot(&M::Reserved101), 101);
}

// The fixed positions answer their fixed results.
TEST(InterfaceSlots, FixedManagerPositionsAnswerTheirFixedResults)
{
    struct Manager final : StubTradeBusiWndManager {
    } manager;
    ITradeBusiWndManager& m = manager;
    EXPECT_EQ(m.ShowExitDialogOnSystemClose(7), 0);
    EXPECT_STREQ(m.Reserved044(1), "");
    EXPECT_STREQ(m.Reserved047(1, 2), "");
    EXPECT_EQ(m.Reserved055(1), "");
    EXPECT_FALSE(m.Reserved095());
    EXPECT_EQ(m.Reserved057(1, 2, 3, 4, 5, 6), 0);
}

TEST(InterfaceSlots, BusinessWindowFlashOrderAndBridgePositions)
{
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::Create), 1);
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::Close), 2);
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::GetHwnd), 3);
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::Refresh), 4);
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::NewInstance), 5);
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::PreTranslateMessage), 6);
    EXPECT_EQ(VirtualSlot(&ITradeBusiWnd::Reserved7), 7);

    EXPECT_EQ(VirtualSlot(&IFlashOrerDlg::ExecuteFlashCommand), 1);
    EXPECT_EQ(VirtualSlot(&IFlashOrerDlg::GetFlashOrderHwnd), 3);

    using Z = ITrade2ZeltClientManager2;
    EXPECT_EQ(VirtualSlot(&Z::PostClientPacket), 1);
    EXPECT_EQ(VirtualSlot(&Z::PostValueNotice), 2);
    EXPECT_EQ(VirtualSlot(&Z::SendVersionInfoToCalvox), 3);
    EXPECT_EQ(VirtualSlot(&Z::GetCalvoxFundId), 4);
    EXPECT_EQ(VirtualSlot(&Z::PostQueryNotice), 5);
    EXPECT_EQ(VirtualSlot(&Z::PostCommandPacket), 6);
    EXPECT_EQ(VirtualSlot(&Z::PostClientPacket2), 7);
    EXPECT_EQ(VirtualSlot(&Z::Reserved8), 8);
    EXPECT_EQ(VirtualSlot(&Z::Reserved9), 9);
}

}  // namespace
