// The query lists against the trading-server peer through the central plug-in as the program
// runs it: log in with the demo account, open today's trades, let it page through 250 rows and
// export them; a server error reaches the window as its box; the delivery notes and today's funds
// flow show each column's own field.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "Business/Corvana/Output/ExportFormat.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "Business/Sablet/QueryFixture.h"
#include "Business/Sablet/QueryList/CViewQueryDelivery.h"
#include "Business/Sablet/QueryList/CViewQueryFundsFlows.h"
#include "Business/Sablet/QueryList/CViewQueryOrder.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace central_test;

namespace {

// Runs the query list windows against a demo trading server, from the request to the exported
// file. A test scripts the server's answer or error per function number, opens a view on the
// fixture's host window, calls Refresh and pumps messages until the view has its rows or its box.
// OutstandingId() at 0 tells that no request is still waiting. The open view is kept in the
// fixture so that it is closed before the plug-in and the server go down. The checks then compare
// the list's texts with the table's fields, or the exported file with what the list shows.
std::string TodaysTrades(int rows)
{
    std::string text = "FUN=410512&TBL_OUT=stkcode,stkname,market,matchtype,bsflag,matchtime,matchqty,poststr;";
    // Counting from 1 makes row i easy to recognise: row 1 is 600001 with quantity 100 and "c1",
    // row 250 is 600250 with "c250". Odd rows carry 0B and even ones 0S.
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(600000 + i) + ",证券" + std::to_string(i) + ",1,0," + (i % 2 != 0 ? "0B" : "0S") +
                ",93015," + std::to_string(i * 100) + ",c" + std::to_string(i) + ";";
    return text;
}

// Holds one open view at a time in list. A test that opens a view stores it there before Create,
// so TearDown can close it even when a later assertion ends the test early.
class SabletAgainstThePeer : public SabletPeerFixture {
protected:
    void SetUp() override
    {
        StartAndLogIn();
        // A failed ASSERT inside StartAndLogIn leaves that function but not this one. Without the
        // check, a server that did not start would be a null peer on the next statement.
        if (HasFailure())
            return;
        peer->SetAnswer("410512", TodaysTrades(250));
        // The hook captures this and writes down the path the export wants opened; the other two
        // hooks stay empty.
        object->Dialogs().SetExportHooks({[this](const std::string& path) { opened.push_back(path); }, {}, {}});
    }
    void TearDown() override
    {
        // The view must go before the base TearDown, which clears the plug-in manager and stops
        // the server. list is null when no view was opened or when the test closed its own.
        if (list != nullptr)
            list->Close();
        SabletPeerFixture::TearDown();
    }

    // Uses EXPECT because an ASSERT cannot return from a function with a result. The caller
    // therefore gets the view even if Create failed, and the failure is still recorded.
    CViewQueryDeal& OpenTodaysTrades()
    {
        auto* made = new CViewQueryDeal;
        list = made;
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 480);
        return *made;
    }

    // Counts what the server received, not what the view believes it sent. The code is compared
    // first, so a body is read as request text just for messages with code 2015.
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
    // Waits for the row count and for the id together: a request still under way after row 250
    // would otherwise escape the count of requests that follows.
    ASSERT_TRUE(Await([&] { return deal.List()->GetItemCount() == 250 && deal.OutstandingId() == 0; }));
    EXPECT_EQ(Requests("410512"), 3u);
    EXPECT_EQ(static_cast<QLineEdit*>(deal.GetDlgItem(CQueryListView::kCountEditId))->text().toStdString(), "共250条");
    // The table has one row more than the list, because its row 0 is the heading. Data row i is
    // therefore table row i, and row 250 holds "c250".
    EXPECT_EQ(deal.Table()->GetRowCount(), 251);
    EXPECT_STREQ(deal.Table()->GetValue(250, "poststr"), "c250");

    const std::string path = temp.File("trades.txt");
    // The dialog's script must be in place before the button is clicked, as the click is what
    // brings the dialog up.
    presenter.RunNextDialog([&](CDialog& dialog) {
        dialog.SetDlgItemText(COutPutDataDlg::kTextPathId, path);
        static_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
        return -1;
    });
    static_cast<QAbstractButton*>(deal.GetDlgItem(CQueryListView::kOutputButtonId))->click();
    std::string written;
    ASSERT_TRUE(plat::ReadWholeFile(path, written));
    const std::string text = plat::GbkToUtf8(written);
    // The first and the last code together show that the file covers all the pages, not just the
    // first one.
    EXPECT_NE(text.find("600001"), std::string::npos);
    EXPECT_NE(text.find("600250"), std::string::npos);
    EXPECT_EQ(opened, std::vector<std::string>{path});
}

// Today's orders as the counter sends them, names only under "stkname": the list shows them in
// its name column, and the export writes what the list shows, the names included.
TEST_F(SabletAgainstThePeer, TodaysOrdersExportHoldsTheNamesTheListShows)
{
    peer->SetAnswer("410510", "FUN=410510&TBL_OUT=stkcode,stkname,market,bsflag,opertime,orderprice,orderqty,matchqty,"
                              "orderstatus,cancelflag,ordersno,poststr;"
                              "600000,浦发银行,1,0B,93015,10.500,100,0,2,F,11,a1;"
                              "000001,平安银行,0,0S,93120,12.000,200,200,8,F,12,a2;");
    auto* made = new CViewQueryOrder;
    list = made;
    ASSERT_EQ(made->Create(&hostView), TRUE);
    made->MoveWindow(0, 0, 880, 480);
    made->Refresh();
    ASSERT_TRUE(Await([&] { return made->List()->GetItemCount() == 2 && made->OutstandingId() == 0; }));
    const CMgListCtrlBase& shown = *made->List();
    int nameColumn = -1;
    // The column is looked up by its title, so the test does not depend on where the list layout
    // puts it. If no title matches, nameColumn stays -1 and the assertion below stops the test
    // before -1 is used as an index.
    for (int col = 0; col < shown.GetColumnCount(); ++col)
        if (shown.GetColumn(col).title == "证券名称")
            nameColumn = col;
    ASSERT_GE(nameColumn, 0);
    ASSERT_EQ(shown.GetItemText(0, nameColumn), "浦发银行");

    // What the list shows, as the CSV export writes it.
    std::string expected;
    // Appends one line to expected: a comma before each cell but the first, and CR LF at the end.
    // Cells a and b give "a,b" and the line end.
    auto line = [&](const std::function<std::string(int)>& cell) {
        for (int col = 0; col < shown.GetColumnCount(); ++col)
            expected += (col > 0 ? "," : "") + CsvCell(cell(col));
        expected += "\r\n";
    };
    line([&](int col) { return shown.GetColumn(col).title; });
    for (int row = 0; row < shown.GetItemCount(); ++row)
        line([&](int col) { return shown.GetItemText(row, col); });

    for (const char* file : {"orders.csv", "orders.txt"}) {
        const std::string path = temp.File(file);
        const bool csv = std::string(file).ends_with(".csv");
        presenter.RunNextDialog([&](CDialog& dialog) {
            static_cast<QAbstractButton*>(
                dialog.GetDlgItem(csv ? COutPutDataDlg::kCsvModeId : COutPutDataDlg::kTextModeId))
                ->click();
            dialog.SetDlgItemText(csv ? COutPutDataDlg::kCsvPathId : COutPutDataDlg::kTextPathId, path);
            static_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
            return -1;
        });
        static_cast<QAbstractButton*>(made->GetDlgItem(CQueryListView::kOutputButtonId))->click();
        std::string written;
        ASSERT_TRUE(plat::ReadWholeFile(path, written)) << file;
        if (csv) {
            // The CSV file is compared whole and without conversion, so an extra byte, a missing
            // column or another row order fails. The text file is converted from GBK first and
            // searched just for the names.
            EXPECT_EQ(written, expected);
        } else {
            const std::string text = plat::GbkToUtf8(written);
            EXPECT_NE(text.find("浦发银行"), std::string::npos);
            EXPECT_NE(text.find("平安银行"), std::string::npos);
        }
    }
}

TEST_F(SabletAgainstThePeer, AServerErrorReachesTheWindowWithTheListsPrefix)
{
    CViewQueryDeal& deal = OpenTodaysTrades();
    peer->SetError("410512", 1, "系统维护中");
    // The answer is queued before Refresh because the box appears while Await pumps messages, when
    // the test itself cannot act.
    presenter.AnswerNextBox(IDOK);
    deal.Refresh();
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].text, "查询当日成交已提交，证券系统返回的原因：\r\n系统维护中");
    // An error ends the request just as an answer does: the view must not go on waiting for it.
    EXPECT_EQ(deal.OutstandingId(), 0u);
}

// 交割单 and 当日资金流水 as the demo answers them, neither layout with a full-name column: the demo's
// buy of 600000 shows its date, its business name and its security name each in its own column,
// and every other cell is the field its column names (a currency code by its name).
TEST_F(SabletAgainstThePeer, DeliveryNotesAndTodaysFundsFlowShowEachColumnsOwnField)
{
    const std::set<std::string> currencies = {"人民币", "美元", "港币"};
    // Today's fund flows are the day's trades': the demo's own trade of the day, in place of the
    // fixture's long list of stand-in trades.
    peer->SetAnswer("410512", "FUN=410512&TBL_OUT=trddate,fundid,market,secuid,stkcode,stkname,stkfullname,bsflag,"
                              "matchtime,matchqty,matchprice,matchamt,matchtype,ordersno,poststr;{today},100200300,1,"
                              "A100200300,600000,浦发银行,浦发银行,B,093005,400,10.20,4080.00,0,1001,{today}|000001;");
    for (const bool delivery : {true, false}) {
        // The two branches have different pointer types, so one is cast to the base class to give
        // the conditional expression a common type.
        CQueryListView* made =
            delivery ? static_cast<CQueryListView*>(new CViewQueryDelivery) : new CViewQueryFundsFlows;
        list = made;
        SCOPED_TRACE(made->Form().menuPath);
        ASSERT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 480);
        made->Refresh();
        ASSERT_TRUE(Await([&] { return made->OutstandingId() == 0 && made->List()->GetItemCount() > 0; }));
        // ListedRows() gives the table row behind each list item, so a position in it is the item
        // and the value there is the table row. With rows {3, 1} and 600000 in table row 1, item
        // is 1 and *buy is 1.
        const std::vector<int> rows = made->ListedRows();
        const auto buy = std::find_if(rows.begin(), rows.end(), [&](int row) {
            return row > 0 && std::string(made->Table()->GetValue(row, "stkcode")) == "600000";
        });
        ASSERT_NE(buy, rows.end());
        const int item = static_cast<int>(buy - rows.begin());
        std::map<std::string, std::string> shown;
        for (std::size_t column = 0; column < made->Columns().size(); ++column) {
            const std::string& key = made->Columns()[column].key;
            const std::string text = made->List()->GetItemText(item, static_cast<int>(column));
            const char* field = made->Table()->GetValue(*buy, key.c_str());
            shown[key] = text;
            // Exactly one of the two may hold: the text is a known currency name, or it is the
            // field unchanged. The sum is 0 for an unknown text that differs from the field, and
            // that fails.
            if (key == "moneytype")
                EXPECT_EQ(currencies.count(text) + (field != nullptr && text == field), 1u) << key << ": " << text;
            else
                EXPECT_EQ(text, field != nullptr ? field : "") << key;
        }
        // A window without one of these columns fails here too, since operator[] then yields an
        // empty string.
        EXPECT_EQ(shown["digestname"], "证券买入");
        EXPECT_EQ(shown["stkname"], "浦发银行");
        // The column is optional, and it must be asked for with count(): operator[] would insert
        // it and make the date check run on an empty text.
        if (shown.count("cleardate") != 0) {
            EXPECT_TRUE(QDate::fromString(QString::fromStdString(shown["cleardate"]), "yyyyMMdd").isValid() ||
                        QDate::fromString(QString::fromStdString(shown["cleardate"]), "yyyy-MM-dd").isValid())
                << shown["cleardate"];
        }
        // Clears list before closing, so that neither TearDown nor the next round can close the
        // same view twice.
        std::exchange(list, nullptr)->Close();
    }
}

}  // namespace
