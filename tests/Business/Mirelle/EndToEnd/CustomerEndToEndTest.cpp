// The customer forms and the e-contract signing against the trading-server peer through the
// central plug-in as the program runs it: the demo customer changes the telephone and the next
// record shows it, opens a fund account at the company another window preselected, and signs
// a product's contract after reading its four steps, which the next e-contract answer marks for
// the counter's check.
#include "Business/Mirelle/Customer/CFundOpenAccount.h"
#include "Business/Mirelle/Customer/CModifyCustInfoView.h"
#include "Business/Mirelle/EContract/CECSignView.h"
#include "Business/Mirelle/EndToEnd/MirellePeerFixture.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "peers/TradingServer/PeerTextRequests.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <string>

namespace {

// Drives the customer forms and the signing window through their own buttons, with the answers
// coming from the peer. Each test creates its window under hostView, pumps events until nothing is
// outstanding, queues the presenter's reply and only then clicks, so that the reply is ready
// whenever the box or dialog comes up. Results are read from the shown fields, the recorded boxes
// and the requests the peer counted. The two form tests keep their view in form, which this class
// closes; the signing test uses the base's window instead.
class CustomerAgainstThePeer : public MirellePeerFixture {
protected:
    void TearDown() override
    {
        // The form lives under the base's hostView, so it closes before the base's own tear-down.
        // It is still null in the signing test.
        if (form != nullptr)
            form->Close();
        MirellePeerFixture::TearDown();
    }
    // Tries every kind below Count; a request id other than 0 means an answer is still due. It
    // goes through form, which must be set first.
    [[nodiscard]] bool FormOutstanding() const
    {
        for (int kind = 0; kind < static_cast<int>(EFundKind::Count); ++kind)
            if (form->RequestId(static_cast<EFundKind>(kind)) != 0)
                return true;
        return false;
    }
    void Click(CWidgetWnd& owner, int id) { static_cast<QAbstractButton*>(owner.GetDlgItem(id))->click(); }
    // Returns at once if a box is already recorded, so it can only wait for the first box of a
    // test.
    void WaitForBox()
    {
        ASSERT_EQ(plat::PumpUntil([&] { return !presenter.Boxes().empty(); }, kFlowCapMs), plat::WaitOutcome::Done);
    }

    CFundFormView* form = nullptr;
};

TEST_F(CustomerAgainstThePeer, AChangedTelephoneIsWhatTheNextRecordShows)
{
    auto* view = new CModifyCustInfoView;
    form = view;
    ASSERT_EQ(view->Create(&hostView), TRUE);
    // An idle form may also be one that has not asked yet, so the wait wants a filled field as
    // well.
    ASSERT_EQ(plat::PumpUntil([&] { return !FormOutstanding() && !view->FieldText(11063).empty(); }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(view->FieldText(11063), "演示客户");
    EXPECT_EQ(view->FieldText(CModifyCustInfoView::kTelephone), "01066668888");
    static_cast<QLineEdit*>(view->GetDlgItem(CModifyCustInfoView::kTelephone))->setText("13912345678");
    presenter.AnswerNextBox(IDOK);
    Click(*view, CModifyCustInfoView::kSubmit);
    WaitForBox();
    EXPECT_EQ(presenter.Boxes()[0].text, "修改成功。 \r\n");
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410320"), 1u);
    // The edit still holds the typed number, so only a fresh read makes the last check speak for
    // the peer's record.
    view->Refresh();
    ASSERT_EQ(plat::PumpUntil([&] { return !FormOutstanding(); }, kFlowCapMs), plat::WaitOutcome::Done);
    EXPECT_EQ(view->FieldText(CModifyCustInfoView::kTelephone), "13912345678");
}

TEST_F(CustomerAgainstThePeer, OpensAnAccountAtThePreselectedCompany)
{
    auto* view = new CFundOpenAccount;
    form = view;
    ASSERT_EQ(view->Create(&hostView), TRUE);
    // Handed over as the trading view hands it, before the companies are in.
    const SChangeWndItemData item{12345678, {}, 0};
    EXPECT_EQ(plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    auto* companies = static_cast<QComboBox*>(view->GetDlgItem(CFundOpenAccount::kCompany));
    // The code was sent while the list could still be empty; the choice has to survive the filling
    // with all four companies.
    ASSERT_EQ(plat::PumpUntil([&] { return !FormOutstanding() && companies->count() == 4; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(companies->currentText().toStdString(), "12345678长号基金管理有限公司");
    EXPECT_EQ(view->FieldText(CFundOpenAccount::kName), "演示客户");
    presenter.AnswerNextBox(IDOK);
    Click(*view, CFundOpenAccount::kSubmit);
    WaitForBox();
    EXPECT_EQ(presenter.Boxes()[0].text, "提交成功！");
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410813"), 1u);
}

TEST_F(CustomerAgainstThePeer, SigningAProductMarksItForTheCheck)
{
    auto* sign = new CECSignView;
    window = sign;
    ASSERT_EQ(window->Create(&hostView), TRUE);
    const auto listed = [&] { return !Outstanding() && window->List()->GetItemCount() == 3; };
    ASSERT_EQ(plat::PumpUntil(listed, kFlowCapMs), plat::WaitOutcome::Done);
    // Finds the row by the code in column 0 and returns its state from column 2. It also selects
    // that row, so the first call leaves 960009 selected for the steps and the signing below.
    const auto stateOf = [&](const char* code) {
        for (int row = 0; row < window->List()->GetItemCount(); ++row)
            if (window->List()->ShownText(row, 0).toStdString() == code) {
                (void)window->List()->SelectRow(row);
                return window->List()->ShownText(row, 2).toStdString();
            }
        return std::string("<not listed>");
    };
    EXPECT_EQ(stateOf("960009"), "未核对");
    // The customer's information, then the three documents the demo settings name.
    std::vector<std::string> read;
    // The links' ids run on from kFirstLink, one per step. Each dialog's title is noted in click
    // order, so a skipped or swapped step fails the comparison.
    for (int step = 0; step < CECSignView::kStepCount; ++step) {
        presenter.RunNextDialog([&read](CDialog& dialog) {
            read.push_back(dialog.GetWidget()->windowTitle().toStdString());
            return IDOK;
        });
        Click(*sign, CECSignView::kFirstLink + step);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"客户信息确认", "风险提示书", "产品说明书", "合同文本"}));
    presenter.AnswerNextBox(IDOK);
    Click(*sign, CECSignView::kSign);
    ASSERT_EQ(plat::PumpUntil([&] { return !presenter.Boxes().empty(); }, kFlowCapMs), plat::WaitOutcome::Done);
    EXPECT_EQ(presenter.Boxes()[0].text, "签署成功！");
    sign->Refresh();
    // The three old rows can still be listed here, so it is the outstanding request that holds
    // this wait.
    ASSERT_EQ(plat::PumpUntil(listed, kFlowCapMs), plat::WaitOutcome::Done);
    EXPECT_EQ(stateOf("960009"), "待核对");
}

}  // namespace
