// The conditional orders on the demo as an investor meets them: the central plug-in logged in to
// the demo peer on Thursday 17 December 2026 at 10:00, the stock plug-in started and its
// conditional-order view open. A buy group and a sell group for the day are made in their
// windows, saved and submitted; a sell group whose submission the server refuses stays in its
// list with what happened, across a restart of the plug-in.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyLoss.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitSC.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedBuyRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPrepareSellPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Business/Pentrix/EndToEnd/ConditionalOrderViewFixture.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Platform/IPresenter.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/StubHostView.h"
#include "support/Waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace central_test;

namespace {

constexpr DWORD kThu = 20261217;
constexpr const char* kAccount = "100200300";
using CommitDlg = CCommitPolicyDlg;
using E = CEditPolicyDlg;
using S = CDlgSellPolicy;

// Answers every box as its first button does and keeps it; runs the dialogs' scripts in turn.
class AnsweringPresenter final : public IPresenter {
public:
    AnsweringPresenter() { plat::SetPresenter(this); }
    ~AnsweringPresenter() override { plat::SetPresenter(nullptr); }
    AnsweringPresenter(const AnsweringPresenter&) = delete;
    AnsweringPresenter& operator=(const AnsweringPresenter&) = delete;

    int ShowMessageBox(const MessageBoxCall& call) override
    {
        boxes.push_back(call.text);
        const UINT buttons = call.type & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }
    int RunModal(CDialog& dialog) override
    {
        if (scripts.empty()) {
            ADD_FAILURE() << "unexpected modal dialog";
            return IDCANCEL;
        }
        auto script = std::move(scripts.front());
        scripts.pop_front();
        const int value = script(dialog);
        return dialog.IsModalRunning() ? value : dialog.GetModalResult();
    }
    [[nodiscard]] bool Showed(const std::string& text) const
    {
        return std::find(boxes.begin(), boxes.end(), text) != boxes.end();
    }
    [[nodiscard]] std::string All() const
    {
        std::string all;
        for (const std::string& box : boxes)
            all += box + " | ";
        return all;
    }

    std::vector<std::string> boxes;
    std::deque<std::function<int(CDialog&)>> scripts;
};

template <class T> T* Control(CWidgetWnd& window, int id)
{
    return qobject_cast<T*>(window.GetDlgItem(id));
}

void Type(CWidgetWnd& window, int id, const char* text)
{
    Control<QLineEdit>(window, id)->setText(QString::fromUtf8(text));
}

void Click(CWidgetWnd& window, int id)
{
    Control<QPushButton>(window, id)->click();
}

class ConditionalOrdersOnTheDemo : public ConditionalOrderViewAgainstThePeer {
protected:
    ConditionalOrdersOnTheDemo() { day = std::pair(static_cast<std::int32_t>(kThu), 100000); }

    // The view as the function tree opens it, once its first group list has come.
    void OpenView()
    {
        conditional = new CViewWealthManageEx;
        conditional->InstallOwnWorker();
        ASSERT_EQ(conditional->Create(&hostView), TRUE);
        conditional->MoveWindow(0, 0, width, height);
        conditional->ShowWindow(SW_SHOW);
        ASSERT_TRUE(PumpUntilOrCap([&] { return !conditional->GroupListPending(); }));
    }
    // The program ended and started again: the view closed, the stock plug-in unloaded (its
    // store saved and emptied) and loaded again, the view opened.
    void Restart()
    {
        conditional->Close();
        conditional = nullptr;
        StopStockPlugin(std::exchange(stock, nullptr));
        ASSERT_TRUE(CPolicyGroupManager::GetInstance().Groups().empty());
        stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager());
        ASSERT_NE(stock, nullptr);
        OpenView();
    }
    CPreparePolicyDlg& PreparedBuy()
    {
        return *dynamic_cast<CPreparePolicyDlg*>(
            conditional->ManagerDialog().Pane(EOrderManagerPane::PreparedBuy)->Window());
    }
    // The prepared buy list's group whose first order is of the code; null when it lists none.
    const SPolicyGroup* BuyGroupOf(const std::string& code)
    {
        CPreparePolicyDlg& list = PreparedBuy();
        for (int row = 1; row <= static_cast<int>(list.RowCount()); ++row)
            if (const SPolicyGroup* listed = list.GroupOfRow(row);
                listed != nullptr && listed->Item(0)->Text(signal_item_field::kStockCode) == code)
                return listed;
        return nullptr;
    }
    CPrepareSellPolicyDlg& PreparedSell()
    {
        return *dynamic_cast<CPrepareSellPolicyDlg*>(
            conditional->ManagerDialog().Pane(EOrderManagerPane::PreparedSell));
    }
    // The sell editor a new group for 600000 opens: the holding's 1000 shares bought at 10.00,
    // the day's previous close, a stop loss at 9.50 and a take profit at 11.00; saved, closed.
    void SaveSellGroupOfTheHolding()
    {
        investor.scripts.push_back([this](CDialog& dialog) {
            auto& editor = dynamic_cast<S&>(dialog);
            // On the screen, as the modal run shows it.
            editor.ShowWindow(SW_SHOW);
            EXPECT_TRUE(PumpUntilOrCap([&] { return !editor.GetDlgItemText(S::kNameId).empty(); }));
            // The day's previous close of the market, which the check holds the entry against.
            EXPECT_NE(editor.GetDlgItemText(S::kPreCloseTextId).find("参考值：10.48 "), std::string::npos)
                << editor.GetDlgItemText(S::kPreCloseTextId);
            Type(editor, S::kQuantityId, "1000");
            Type(editor, S::kBuyCostId, "10.00");
            Type(editor, S::kPreCloseId, "10.48");
            Click(editor, S::kConfirmId);  // the key information passes: the conditions open
            CSellConditionArea* area = editor.OwnConditionArea();
            EXPECT_NE(area, nullptr);
            if (area == nullptr)
                return IDCANCEL;
            for (const auto& [type, ids, price] : {std::tuple{1, CDlgSellPolicyLoss::kIds, "9.50"},
                                                   std::tuple{2, CDlgSellPolicyProfitSC::kIds, "11.00"}}) {
                if (area->Host().Panel(type, 0) == nullptr)
                    area->Host().ShowConditionPanel(true, type, 0);
                CWidgetWnd& panel = *area->Host().Panel(type, 0)->GetWnd();
                if (auto* chosen = Control<QCheckBox>(panel, ids.check); !chosen->isChecked())
                    chosen->click();
                Type(panel, ids.price, price);
                // The percent follows the price once the edit's notice has come.
                auto* percent = Control<QLineEdit>(panel, ids.percent);
                EXPECT_TRUE(PumpUntilOrCap([percent] { return !percent->text().isEmpty(); }));
            }
            savedPercents = {
                Control<QLineEdit>(*area->Host().Panel(1, 0)->GetWnd(), CDlgSellPolicyLoss::kIds.percent)
                    ->text()
                    .toStdString(),
                Control<QLineEdit>(*area->Host().Panel(2, 0)->GetWnd(), CDlgSellPolicyProfitSC::kIds.percent)
                    ->text()
                    .toStdString()};
            Click(editor, S::kSaveId);
            Click(editor, S::kCloseId);
            return dialog.GetModalResult();
        });
        PreparedSell().OpenSellGroupForCode("600000");
    }
    // The group of the first row of the prepared sell list submitted as the investor confirms
    // it in the editor; the editor stays until the server has answered.
    void SubmitFirstSellGroup()
    {
        CPrepareSellPolicyDlg& list = PreparedSell();
        const SPolicyGroup* group = list.GroupOfRow(1);
        ASSERT_NE(group, nullptr);
        list.LocateGroup(group->Get(policy_group_field::kTradeDate), group->Get(policy_group_field::kGroupId));
        investor.scripts.push_back([this](CDialog& dialog) {
            dialog.ShowWindow(SW_SHOW);
            // The shareholder account comes with the security's information.
            auto* account = Control<QComboBox>(dialog, S::kShareholderId);
            EXPECT_TRUE(PumpUntilOrCap([account] { return !account->currentText().isEmpty(); }));
            const std::size_t boxes = investor.boxes.size();
            Click(dialog, S::kSubmitId);
            // An answer closes the editor; a refusal leaves it to the investor to close.
            EXPECT_TRUE(PumpUntilOrCap([&] { return !dialog.IsModalRunning() || investor.boxes.size() > boxes; }));
            if (dialog.IsModalRunning())
                Click(dialog, S::kCloseId);
            if (dialog.IsModalRunning())
                dialog.EndDialog(IDCANCEL);
            return dialog.GetModalResult();
        });
        Click(list, CPrepareSellPolicyDlg::kSubmit);
    }
    // The state of the row's group, without the hours the cell adds in brackets.
    std::string SellState(int row)
    {
        QString text;
        COLORREF colour = 0;
        int format = 0;
        (void)PreparedSell().GroupGrid()->GetCellText(row, kSellStateColumn, &text, &colour, &format);
        const std::string cell = text.toStdString();
        const std::size_t hours = cell.rfind("（");
        return hours == std::string::npos ? cell : cell.substr(0, hours);
    }

    static constexpr int kSellStateColumn = 3;

    AnsweringPresenter investor;
    std::vector<std::string> savedPercents;
};

// The window says which day it submits for and starts there; a new group starts with the
// trading session's hours; the day's previous close the editor shows is the one it checks.
TEST_F(ConditionalOrdersOnTheDemo, ABuyGroupForTodayIsSavedAndSubmitted)
{
    OpenView();
    COrderManagerDlg& manager = conditional->ManagerDialog();
    EXPECT_EQ(manager.NoticeText(), "可提交的条件单日期：2026/12/17 ");
    EXPECT_EQ(Control<QDateEdit>(manager, COrderManagerDlg::kHistoryDate)->date(), QDate(2026, 12, 17));

    CPreparePolicyDlg& list = PreparedBuy();
    const std::size_t groupsBefore = peer->PolicyGroupCount(kAccount);
    std::string reference;
    investor.scripts.push_back([&](CDialog& dialog) {
        EXPECT_EQ(Control<QDateEdit>(dialog, CommitDlg::kDate)->date(), QDate(2026, 12, 17));
        const auto hours = [&](int hour, int minute) {
            return Control<QComboBox>(dialog, hour)->currentText().toStdString() + ":" +
                   Control<QComboBox>(dialog, minute)->currentText().toStdString();
        };
        EXPECT_EQ(hours(CommitDlg::kBeginHour, CommitDlg::kBeginMinute), "9:30");
        EXPECT_EQ(hours(CommitDlg::kEndHour, CommitDlg::kEndMinute), "15:00");
        auto* period = Control<QComboBox>(dialog, CommitDlg::kPeriod);
        period->setCurrentIndex(0);
        emit period->activated(0);
        investor.scripts.push_back([&](CDialog& editor) {
            Type(editor, E::kCode, "000001");
            EXPECT_TRUE(PumpUntilOrCap([&] { return editor.GetDlgItemText(E::kPreCloseReference) == "参考：11.25"; }))
                << editor.GetDlgItemText(E::kPreCloseReference);
            reference = editor.GetDlgItemText(E::kPreCloseReference);
            Type(editor, E::kFirstPrice, "11.20");
            Type(editor, E::kFirstQty, "300");
            Type(editor, E::kPreClose, "11.25");
            Click(editor, IDOK);
            return editor.GetModalResult();
        });
        Click(dialog, CommitDlg::kAdd);
        Type(dialog, CommitDlg::kFunds, "0.34");  // ten thousands: what 300 at 11.20 need, with the fees
        Click(dialog, CommitDlg::kSave);
        Click(dialog, IDCANCEL);
        return dialog.GetModalResult();
    });
    Click(list, CPreparePolicyDlg::kAdd);
    EXPECT_EQ(reference, "参考：11.25");
    // The investor's group, beside the one the demo's book holds for the day.
    const SPolicyGroup* group = nullptr;
    ASSERT_TRUE(PumpUntilOrCap([&] { return (group = BuyGroupOf("000001")) != nullptr; })) << investor.All();
    EXPECT_EQ(group->Get(policy_group_field::kTradeDate), kThu);
    EXPECT_EQ(group->Get(policy_group_field::kTimeBegin), 93000u);
    EXPECT_EQ(group->Get(policy_group_field::kTimeEnd), 150000u);
    const std::int32_t groupId = group->Get(policy_group_field::kGroupId);
    list.SelectGroupRows(kThu, groupId);
    investor.scripts.push_back([](CDialog& dialog) {
        Click(dialog, IDOK);
        return dialog.GetModalResult();
    });
    Click(list, CPreparePolicyDlg::kSubmit);
    ASSERT_TRUE(PumpUntilOrCap([&] { return investor.Showed("条件单提交完成"); })) << investor.All();
    EXPECT_EQ(peer->PolicyGroupCount(kAccount), groupsBefore + 1);
    EXPECT_EQ(peer->PolicyGroupState(kAccount, groupId), 10);
    EXPECT_FALSE(investor.Showed("请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！"));
}

TEST_F(ConditionalOrdersOnTheDemo, ASellGroupForTodayIsSavedAndSubmitted)
{
    OpenView();
    const std::size_t groupsBefore = peer->PolicyGroupCount(kAccount);
    SaveSellGroupOfTheHolding();
    ASSERT_TRUE(PumpUntilOrCap([&] { return PreparedSell().RowCount() == 1; })) << investor.All();
    EXPECT_EQ(savedPercents, (std::vector<std::string>{"5.00", "10.00"}));
    EXPECT_EQ(SellState(1), "未提交");

    const std::int32_t groupId = PreparedSell().GroupOfRow(1)->Get(policy_group_field::kGroupId);
    SubmitFirstSellGroup();
    ASSERT_TRUE(PumpUntilOrCap([&] { return investor.Showed("条件单提交完成"); })) << investor.All();
    EXPECT_EQ(peer->PolicyGroupCount(kAccount), groupsBefore + 1);
    EXPECT_EQ(peer->PolicyGroupState(kAccount, groupId), 10);
    const SPolicyGroup* group = CPolicyGroupManager::GetInstance().FindActiveGroup(groupId, kThu, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Item(0)->IsServerMarked());
    // The server's list, asked for after the answer, says it runs.
    EXPECT_TRUE(PumpUntilOrCap([&] { return SellState(1).starts_with("运行中"); })) << SellState(1);
}

// A group the server's book lost (restored from before it came) is not shown running after a
// restart: the server's list of its date leaves it out, so it is stopped with what it traded.
TEST_F(ConditionalOrdersOnTheDemo, AGroupTheServerNoLongerListsIsNotShownRunningAfterARestart)
{
    OpenView();
    SaveSellGroupOfTheHolding();
    ASSERT_TRUE(PumpUntilOrCap([&] { return PreparedSell().RowCount() == 1; })) << investor.All();
    const std::int32_t groupId = PreparedSell().GroupOfRow(1)->Get(policy_group_field::kGroupId);
    SubmitFirstSellGroup();
    ASSERT_TRUE(PumpUntilOrCap([&] { return SellState(1).starts_with("运行中"); })) << SellState(1);

    peer->ForgetPolicyGroup(kAccount, groupId);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(PreparedSell().RowCount(), 1u) << "the group is the investor's still";
    EXPECT_TRUE(PumpUntilOrCap([&] { return SellState(1) == "已停止-未成交"; })) << SellState(1);
}

// The evening before a trading day and the small hours of it, on the demo: the previous close the
// buy editor offers is the one its check holds the entry against, a new group keeps the number
// its editor showed, no two groups of one list share a number, and a group of the server shows
// the state its orders show.
struct SNightCase {
    const char* name;
    std::pair<std::int32_t, std::int32_t> day;
    const char* reference;
    const char* serverGroupState;  // the demo's own group of the peer's day, and its orders
    const char* serverOrderState;
};

class ConditionalOrdersAtNight : public ConditionalOrdersOnTheDemo, public ::testing::WithParamInterface<SNightCase> {
protected:
    ConditionalOrdersAtNight() { day = GetParam().day; }

    // Row texts of the prepared buy list's column for the group's orders; the group's own
    // column stops before its hours.
    std::vector<std::string> Cells(std::int32_t groupId, int column)
    {
        std::vector<std::string> cells;
        CPreparePolicyDlg& list = PreparedBuy();
        for (int row = 1; row <= static_cast<int>(list.RowCount()); ++row) {
            const SPolicyGroup* group = list.GroupOfRow(row);
            if (group == nullptr || group->Get(policy_group_field::kGroupId) != groupId)
                continue;
            QString text;
            COLORREF colour = 0;
            int format = 0;
            (void)list.ItemGrid()->GetCellText(row, column, &text, &colour, &format);
            const std::string cell = text.toStdString();
            if (!cell.empty())
                cells.push_back(cell.substr(0, cell.find("（")));
        }
        return cells;
    }
};

TEST_P(ConditionalOrdersAtNight, TheReferenceShownIsAcceptedAndANewGroupKeepsItsNumber)
{
    constexpr std::int32_t kServerGroup = 93000001;
    OpenView();
    CPreparePolicyDlg& list = PreparedBuy();
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Cells(kServerGroup, prepared_buy::kGroupStatusCol).empty(); }));
    EXPECT_EQ(Cells(kServerGroup, prepared_buy::kGroupStatusCol),
              std::vector<std::string>{GetParam().serverGroupState});
    EXPECT_EQ(Cells(kServerGroup, prepared_buy::kItemStatusCol),
              (std::vector<std::string>{GetParam().serverOrderState, GetParam().serverOrderState}));

    std::string titleBefore;
    std::string titleAfter;
    std::string reference;
    investor.scripts.push_back([&](CDialog& dialog) {
        titleBefore = dialog.GetWidget()->windowTitle().toStdString();
        auto* period = Control<QComboBox>(dialog, CommitDlg::kPeriod);
        period->setCurrentIndex(0);
        emit period->activated(0);
        investor.scripts.push_back([&](CDialog& editor) {
            Type(editor, E::kCode, "000001");
            // The quote's answer proposes the first price: every figure has come by then.
            auto* first = Control<QLineEdit>(editor, E::kFirstPrice);
            EXPECT_TRUE(PumpUntilOrCap([first] { return !first->text().isEmpty(); }));
            reference = editor.GetDlgItemText(E::kPreCloseReference);
            Type(editor, E::kFirstPrice, "11.20");
            Type(editor, E::kFirstQty, "300");
            Type(editor, E::kPreClose, reference.substr(std::string("参考：").size()).c_str());
            Click(editor, IDOK);
            return editor.GetModalResult();
        });
        Click(dialog, CommitDlg::kAdd);
        Type(dialog, CommitDlg::kFunds, "0.34");
        Click(dialog, CommitDlg::kSave);
        titleAfter = dialog.GetWidget()->windowTitle().toStdString();
        Click(dialog, IDCANCEL);
        return dialog.GetModalResult();
    });
    Click(list, CPreparePolicyDlg::kAdd);
    EXPECT_EQ(reference, GetParam().reference);
    EXPECT_FALSE(investor.Showed("请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！"))
        << investor.All();

    const SPolicyGroup* saved = nullptr;
    ASSERT_TRUE(PumpUntilOrCap([&] { return (saved = BuyGroupOf("000001")) != nullptr; })) << investor.All();
    const std::string kept = "添加条件单（组号：" + std::to_string(saved->Get(policy_group_field::kGroupNo)) + "）";
    EXPECT_EQ(titleBefore, kept);
    EXPECT_EQ(titleAfter, kept);
    std::set<std::int32_t> numbers;
    std::size_t groups = 0;
    for (int row = 1; row <= static_cast<int>(list.RowCount()); ++row)
        if (list.ItemOfRow(row) == 0) {
            numbers.insert(list.GroupOfRow(row)->Get(policy_group_field::kGroupNo));
            ++groups;
        }
    EXPECT_EQ(groups, 2u) << "the server's group and the investor's";
    EXPECT_EQ(numbers.size(), groups) << "one number shown twice";
}

// Thursday's demo group is of a day before the submit date in the evening: stopped, as its
// orders; after midnight Friday's runs, its orders waiting. At both hours the last session that
// opened is Thursday's, so Friday's previous close is the price it ended at.
const SNightCase kNightCases[] = {
    {"Evening", {static_cast<std::int32_t>(kThu), 233000}, "参考：11.20", "已停止-未成交", "已停止-未成交"},
    {"AfterMidnight", {20261218, 3000}, "参考：11.20", "运行中", "等待执行-未成交"},
};

INSTANTIATE_TEST_SUITE_P(Demo, ConditionalOrdersAtNight, ::testing::ValuesIn(kNightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused submission: the group stays in the prepared list saying so, before and after a
// restart; submitted again once the server takes it, it is the server's and the file's.
TEST_F(ConditionalOrdersOnTheDemo, ASellGroupWhoseSubmissionFailsIsKeptWithItsStateAcrossARestart)
{
    OpenView();
    SaveSellGroupOfTheHolding();
    ASSERT_TRUE(PumpUntilOrCap([&] { return PreparedSell().RowCount() == 1; })) << investor.All();
    const std::int32_t groupId = PreparedSell().GroupOfRow(1)->Get(policy_group_field::kGroupId);

    peer->ScriptPolicyAnswer(6112, peers::trading::PolicyScript::Reject);
    SubmitFirstSellGroup();
    ASSERT_TRUE(PumpUntilOrCap([&] { return investor.Showed("模拟条件单服务器拒绝 错误号：-1"); })) << investor.All();
    const std::string refused = "未提交（服务器拒绝：模拟条件单服务器拒绝 错误号：-1）";
    EXPECT_EQ(SellState(1), refused);

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(PreparedSell().RowCount(), 1) << "kept across the restart";
    EXPECT_EQ(PreparedSell().GroupOfRow(1)->Get(policy_group_field::kGroupId), groupId);
    EXPECT_EQ(SellState(1), refused);

    // Accepted, it is written still: after another restart the server's list and the file agree.
    peer->ScriptPolicyAnswer(6112, peers::trading::PolicyScript::Normal);
    SubmitFirstSellGroup();
    ASSERT_TRUE(PumpUntilOrCap([&] { return investor.Showed("条件单提交完成"); })) << investor.All();
    EXPECT_EQ(peer->PolicyGroupState(kAccount, groupId), 10);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(PumpUntilOrCap([&] {
        int number = 0;
        return CPolicyGroupManager::GetInstance().FindGroupNo(groupId, kThu, number);
    }));
}

// The server never answers and the investor closes the editor: the group stays unsubmitted in
// its list, saying that no answer came.
TEST_F(ConditionalOrdersOnTheDemo, ASellGroupWhoseAnswerNeverCameSaysSo)
{
    OpenView();
    SaveSellGroupOfTheHolding();
    ASSERT_TRUE(PumpUntilOrCap([&] { return PreparedSell().RowCount() == 1; })) << investor.All();
    const SPolicyGroup* group = PreparedSell().GroupOfRow(1);
    PreparedSell().LocateGroup(kThu, group->Get(policy_group_field::kGroupId));
    peer->ScriptPolicyAnswer(6112, peers::trading::PolicyScript::Silent);
    investor.scripts.push_back([this](CDialog& dialog) {
        dialog.ShowWindow(SW_SHOW);
        auto* account = Control<QComboBox>(dialog, S::kShareholderId);
        EXPECT_TRUE(PumpUntilOrCap([account] { return !account->currentText().isEmpty(); }));
        Click(dialog, S::kSubmitId);
        EXPECT_TRUE(PumpUntilOrCap([this] { return peer->CountReceived(6112) == 1; }));
        Click(dialog, S::kCloseId);
        if (dialog.IsModalRunning())
            dialog.EndDialog(IDCANCEL);
        return dialog.GetModalResult();
    });
    Click(PreparedSell(), CPrepareSellPolicyDlg::kSubmit);
    EXPECT_TRUE(PumpUntilOrCap([&] {
        return SellState(1) == "未提交（" + std::string(kUnansweredSubmissionText) + "）";
    })) << SellState(1);
}

}  // namespace
