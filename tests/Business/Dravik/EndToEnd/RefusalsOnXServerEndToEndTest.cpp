// On a real X display without a window manager (ctest's RefusalsOnXServer): the windows of two
// plug-ins against the trading-server peer refuse what the investor typed with the program's own
// boxes, which the investor answers with Return; then the digits typed go on into the field typed
// into before the submit button was clicked. The new-stock subscription refuses a quantity above
// the largest; the bank transfer, the counter's answer to a wrong bank password. Keys and clicks
// go through the X server as a keyboard's and a mouse's do.
#include "Business/Dravik/EndToEnd/DravikPeerFixture.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuy.h"
#include "Business/Ostavi/Plugin/COstaviObject.h"
#include "Business/Ostavi/Transfer/CViewTransAccount.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/Presenter.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Presses Return on every box the program opens, once the box has the X keyboard, and keeps the
// caption and text of each; closes a box that never gets the keyboard, so that the test goes on
// and reports it.
class ReturnOnEveryBox {
public:
    ReturnOnEveryBox()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box == m_answered)
                return;
            if (xserver::HasKeyboard(box)) {
                m_answered = box;
                m_boxes.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
                m_ticks = 0;
                xserver::Type(QStringLiteral("\n"));
            } else if (++m_ticks > kMostTicks) {
                m_hadNoKeyboard = true;
                box->close();
            }
        });
        m_timer.start(20);
    }
    // Caption and text of each box answered, in order.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Boxes() const { return m_boxes; }
    [[nodiscard]] bool EachHadTheKeyboard() const { return !m_hadNoKeyboard; }

private:
    static constexpr int kMostTicks = 250;  // 5 s: only a broken test waits that long
    QTimer m_timer;
    const QWidget* m_answered = nullptr;
    int m_ticks = 0;
    bool m_hadNoKeyboard = false;
    std::vector<std::pair<std::string, std::string>> m_boxes;
};

class RefusalsOnXServer : public DravikPeerFixture {
protected:
    void SetUp() override
    {
        DravikPeerFixture::SetUp();
        if (HasFailure())
            return;
        bank = new COstaviObject;
        ASSERT_EQ(bank->Initialize(&pluginHost), TRUE);
        // The program's own boxes on the display, in place of the scripted answers.
        plat::SetPresenter(nullptr);
    }
    void TearDown() override
    {
        // The windows go before the plug-ins that made them.
        for (ITradeBusiWnd* window : std::exchange(windows, {}))
            window->Close();
        if (bank != nullptr)
            bank->Uninitialize();
        DravikPeerFixture::TearDown();
    }

    // The investor clicks into field and types text there.
    static bool ClickAndType(QLineEdit* field, const QString& text)
    {
        xserver::Click(field, field->rect().center());
        if (!xserver::SettleUntil([&] { return xserver::HasKeyboard(field) && field->hasFocus(); }))
            return false;
        xserver::Type(text);
        return xserver::SettleUntil([&] { return field->text() == text; });
    }

    // The investor clicks the submit button; the boxes that follow are answered with Return until
    // count of them have come and gone.
    static void SubmitAndAnswer(QAbstractButton* submit, ReturnOnEveryBox& answer, std::size_t count)
    {
        xserver::Click(submit, submit->rect().center());
        EXPECT_TRUE(xserver::SettleUntil([&] {
            return answer.Boxes().size() >= count && QApplication::activeModalWidget() == nullptr &&
                   submit->isEnabled();
        })) << answer.Boxes().size()
            << " boxes answered";
        EXPECT_TRUE(answer.EachHadTheKeyboard());
    }

    // The digits typed after the boxes go on into field, which holds before.
    void TypedDigitsLandIn(QLineEdit* field, const QString& before)
    {
        EXPECT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(parent.GetWidget()); }));
        xserver::Type(QStringLiteral("00"));
        EXPECT_TRUE(xserver::SettleUntil([&] { return field->text() == before + QStringLiteral("00"); }))
            << field->text().toStdString() << "; keyboard in "
            << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                       : "nothing");
    }

    COstaviObject* bank = nullptr;
};

TEST_F(RefusalsOnXServer, DigitsTypedAfterTheNewStockAndTheBankRefusalsLandInTheFieldTypedInto)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr)
        GTEST_SKIP() << "without a window manager only";

    // The new-stock subscription: an issue whose largest quantity is 6000, and 9000 typed.
    auto* subscribe = Open<CViewNewGoodsBuy>(CViewNewGoodsBuy::kForm.path);
    ASSERT_NE(subscribe, nullptr);
    ASSERT_TRUE(Await([&] {
        const auto ids = subscribe->RequestIds();
        return std::all_of(ids.begin(), ids.end(), [](unsigned id) { return id == 0; });
    }));
    for (int row = 0; row < subscribe->IssueList()->GetItemCount(); ++row)
        if (subscribe->IssueList()->GetItemText(row, 0) == "787001")
            emit subscribe->IssueList()->RowDoubleClicked(row, 0);
    ASSERT_TRUE(Await([&] {
        return subscribe->GetDlgItemText(CViewNewGoodsBuy::kCode) == "787001" && subscribe->RequestIds()[4] == 0;
    }));
    ASSERT_EQ(subscribe->GetDlgItemText(CViewNewGoodsBuy::kMaximum), "6000");
    auto* quantity = qobject_cast<QLineEdit*>(subscribe->GetDlgItem(CViewNewGoodsBuy::kQuantity));
    ASSERT_TRUE(ClickAndType(quantity, QStringLiteral("9000")));
    {
        ReturnOnEveryBox answer;
        SubmitAndAnswer(qobject_cast<QAbstractButton*>(subscribe->GetDlgItem(CViewNewGoodsBuy::kSubmit)), answer, 1);
        ASSERT_EQ(answer.Boxes().size(), 1u);
        EXPECT_EQ(answer.Boxes()[0].second, "申购数量不能大于最大可申数量！");
    }
    TypedDigitsLandIn(quantity, QStringLiteral("9000"));
    EXPECT_EQ(peer->AcceptedOrderCount(), 0u);
    subscribe->ShowWindow(SW_HIDE);

    // The bank transfer: a wrong bank password, 500 typed as the amount, the transfer confirmed,
    // and the counter's refusal.
    auto* transfer = Open<CViewTransAccount>(CViewTransAccount::kPath, 640, 360);
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(Await([&] {
        return transfer->IsBankListLoaded() && transfer->RuleIds().size() == 2 && !transfer->AnyRulePending();
    }));
    ASSERT_TRUE(transfer->BankPassword()->isVisible());
    transfer->BankPassword()->SetText("000000");
    ASSERT_TRUE(ClickAndType(transfer->AmountEdit(), QStringLiteral("500")));
    {
        ReturnOnEveryBox answer;
        SubmitAndAnswer(qobject_cast<QAbstractButton*>(transfer->GetDlgItem(CViewTransAccount::kSubmit)), answer, 2);
        ASSERT_EQ(answer.Boxes().size(), 2u);
        EXPECT_EQ(answer.Boxes()[0].second.rfind("您确定要转入资金500", 0), 0u) << answer.Boxes()[0].second;
        EXPECT_EQ(answer.Boxes()[1].first, "转账错误");
    }
    TypedDigitsLandIn(transfer->AmountEdit(), QStringLiteral("500"));
}

}  // namespace
