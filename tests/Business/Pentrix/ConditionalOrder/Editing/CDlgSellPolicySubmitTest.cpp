#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Common/Utility/LittleEndian.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace sell_editor_test;

// The confirm mode with the security answered, so the group carries its market.
class SellEditorSubmit : public SellEditorSave {
protected:
    int RunSubmit(const std::function<void(CDlgSellPolicy&)>& script)
    {
        return RunEditor(5, [&](CDlgSellPolicy& d) {
            AnswerSecurity(d, "600000");
            qobject_cast<QComboBox*>(d.GetDlgItem(CDlgSellPolicy::kShareholderId))->addItem("A123456789(沪A)");
            manager.sent.clear();
            script(d);
        });
    }
    void ClickSubmit(CDlgSellPolicy& d)
    {
        qobject_cast<QPushButton*>(d.GetDlgItem(CDlgSellPolicy::kSubmitId))->click();
    }
    [[nodiscard]] std::size_t SentGroups() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(
            manager.sent, [](const auto& sent) { return sent.code == policy_request::kAddGroup; }));
    }
};

TEST_F(SellEditorSubmit, RefusedByTheSubmitDate)
{
    struct Case {
        const char* name;
        bool open;
        DWORD planned;
        const char* refusal;
    };
    const Case cases[] = {
        {"clearing", false, kTue, "清算期间，暂不支持提交新的条件单，请稍候！"},
        {"plannedLater", true, 20261216, "当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！"},
    };
    for (const Case& c : cases) {
        data.submitOpen = c.open;
        group.Set(policy_group_field::kTradeDate, c.planned);
        group.Item(0)->Set(signal_item_field::kTradeDate, c.planned);
        const std::size_t before = presenter.Boxes().size();
        presenter.AnswerNextBox(IDOK);
        RunSubmit([&](CDlgSellPolicy& d) {
            ClickSubmit(d);
            EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kSubmitId)->isEnabled()) << c.name;
        });
        ASSERT_EQ(presenter.Boxes().size(), before + 1) << c.name;
        EXPECT_EQ(presenter.Boxes().back().text, c.refusal) << c.name;
        EXPECT_EQ(SentGroups(), 0u) << c.name;
    }
}

TEST_F(SellEditorSubmit, AGroupDeletedElsewhereIsOfferedForDeletion)
{
    host.deletedOnServer.insert(4711);
    // No: nothing is sent and the editor stays.
    presenter.AnswerNextBox(IDNO);
    EXPECT_EQ(RunSubmit([&](CDlgSellPolicy& d) { ClickSubmit(d); }), IDABORT);
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text,
              "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？");
    EXPECT_NE(Stored(kTue, true), nullptr);
    // Yes: the stored group goes, the lists reload and the editor closes.
    presenter.AnswerNextBox(IDYES);
    EXPECT_EQ(RunSubmit([&](CDlgSellPolicy& d) { ClickSubmit(d); }), IDCANCEL);
    EXPECT_EQ(Stored(kTue, true), nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"reload"}));
    EXPECT_EQ(SentGroups(), 0u);
}

TEST_F(SellEditorSubmit, TheServersAnswerMarksTheGroupSubmittedAndClosesWithOk)
{
    // The panels write a stop loss at 5 %.
    area.onSave = [this] {
        STradeSignalItem& item = *group.Item(0);
        (void)item.SetCondCount(ESellCondition::StopLoss, 1);
        item.Entry(ESellCondition::StopLoss, 0).Set(cond_entry_field::kEnabled, DWORD{1});
        item.Entry(ESellCondition::StopLoss, 0).Set(stop_loss_field::kLine, std::int32_t{500});
    };
    presenter.AnswerNextBox(IDOK);  // "条件单提交完成"
    const int result = RunSubmit([&](CDlgSellPolicy& d) {
        ClickSubmit(d);
        ASSERT_EQ(SentGroups(), 1u) << (presenter.Boxes().empty() ? "" : presenter.Boxes().back().text);
        EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kSubmitId)->isEnabled());
        std::vector<BYTE> answer(8);
        le::Put32(answer.data(), kTue);
        le::Put32(answer.data() + 4, 4711);
        Deliver(d, reqdata_test::Event(KyvernEventAnswer, manager.sent.back().id, d.GetSafeHwnd(),
                                       policy_request::kAddGroup, answer));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presenter.Boxes().back().text, "条件单提交完成");
    ASSERT_NE(Stored(kTue, true), nullptr);
    EXPECT_TRUE(Stored(kTue, true)->Item(0)->IsServerMarked());
    EXPECT_TRUE(group.Item(0)->IsServerMarked());
}

}  // namespace
