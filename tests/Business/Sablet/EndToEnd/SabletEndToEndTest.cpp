// The query lists against the trading-server peer through the central plug-in as the program
// runs it: log in with the demo account, open today's trades, let it page through 250 rows and
// export them; a server error reaches the window as its box.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "Business/Sablet/QueryFixture.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace central_test;

namespace {

std::string TodaysTrades(int rows)
{
    std::string text = "FUN=410512&TBL_OUT=stkcode,stkname,market,matchtype,bsflag,matchtime,matchqty,poststr;";
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(600000 + i) + ",证券" + std::to_string(i) + ",1,0," + (i % 2 != 0 ? "0B" : "0S") +
                ",93015," + std::to_string(i * 100) + ",c" + std::to_string(i) + ";";
    return text;
}

class SabletAgainstThePeer : public SabletPeerFixture {
protected:
    void SetUp() override
    {
        StartAndLogIn();
        if (HasFailure())
            return;
        peer->SetAnswer("410512", TodaysTrades(250));
        object->Dialogs().SetExportHooks({[this](const std::string& path) { opened.push_back(path); }, {}});
    }
    void TearDown() override
    {
        if (list != nullptr)
            list->Close();
        SabletPeerFixture::TearDown();
    }

    CViewQueryDeal& OpenTodaysTrades()
    {
        auto* made = new CViewQueryDeal;
        list = made;
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 480);
        return *made;
    }

    [[nodiscard]] std::size_t Requests(const std::string& function) const
    {
        std::size_t count = 0;
        for (const peers::trading::SPeerReceived& r : peer->Received())
            if (r.header.code == 2015 && peers::trading::FunctionOf(std::string(RequestTextOf(r.body))) == function)
                ++count;
        return count;
    }

    CQueryListView* list = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SabletAgainstThePeer, TodaysTradesArriveInThreePagesAndAreExported)
{
    CViewQueryDeal& deal = OpenTodaysTrades();
    deal.Refresh();
    ASSERT_TRUE(Await([&] { return deal.List()->GetItemCount() == 250 && deal.OutstandingId() == 0; }));
    EXPECT_EQ(Requests("410512"), 3u);
    EXPECT_EQ(static_cast<QLineEdit*>(deal.GetDlgItem(CQueryListView::kCountEditId))->text().toStdString(), "共250条");
    EXPECT_EQ(deal.Table()->GetRowCount(), 251);
    EXPECT_STREQ(deal.Table()->GetValue(250, "poststr"), "c250");

    const std::string path = temp.File("trades.txt");
    presenter.RunNextDialog([&](CDialog& dialog) {
        dialog.SetDlgItemText(COutPutDataDlg::kTextPathId, path);
        static_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
        return -1;
    });
    static_cast<QAbstractButton*>(deal.GetDlgItem(CQueryListView::kOutputButtonId))->click();
    std::string written;
    ASSERT_TRUE(plat::ReadWholeFile(path, written));
    const std::string text = plat::GbkToUtf8(written);
    EXPECT_NE(text.find("600001"), std::string::npos);
    EXPECT_NE(text.find("600250"), std::string::npos);
    EXPECT_EQ(opened, std::vector<std::string>{path});
}

TEST_F(SabletAgainstThePeer, AServerErrorReachesTheWindowWithTheListsPrefix)
{
    CViewQueryDeal& deal = OpenTodaysTrades();
    peer->SetError("410512", 1, "系统维护中");
    presenter.AnswerNextBox(IDOK);
    deal.Refresh();
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].text, "查询当日成交已提交，证券系统返回的原因：\r\n系统维护中");
    EXPECT_EQ(deal.OutstandingId(), 0u);
}

}  // namespace
