#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Records/SBizRequestHead.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tradeview_test {
namespace {

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class TradeViewTestMenu : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        AdoptLogin(channel, {central_test::AnswerRecord("1", "A100", 100200300)});
    }
    // Opens the menu from the title bar's button and takes the entry with this text.
    void Choose(const std::string& text)
    {
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction* action : popup->actions()) {
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
                if (action->text().toStdString() == text)
                    popup->setActiveAction(action);
            }
            PressKey(popup, text.empty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        tradeView->OnCommand(TradeViewCommandTestMenu, QRect(100, 10, 40, 20));
    }
    [[nodiscard]] std::string SentText(std::size_t i) const
    {
        return std::string(RequestTextOf(channel.sent.at(i).body));
    }
    std::vector<std::string> entries;
};

TEST_F(TradeViewTestMenu, SendsTheChosenRequestAndCancelsThePendingOneFirst)
{
    Choose("资金账号权限查询");
    EXPECT_EQ(entries, (std::vector<std::string>{"条件单交易权限查询", "资金账号权限查询", "资金账号权限添加", "-",
                                                 "基金申购", "基金公司查询", "基金行情"}));
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(channel.sent[0].functionCode, 2015);
    EXPECT_EQ(SentText(0), "FUN=410330&TBL_IN=fundid;100200300;");
    const unsigned first = tradeView->Requests().test;
    EXPECT_NE(first, 0u);

    Choose("基金申购");  // no request behind it
    EXPECT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(tradeView->Requests().test, first);

    Choose("基金公司查询");
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(SentText(1), "FUN=417416&TBL_IN=tacode,count;,100;");
    EXPECT_EQ(channel.cancelled, std::vector<unsigned>{first});
}

}  // namespace
}  // namespace tradeview_test
