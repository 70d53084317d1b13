// The peer's OTC fund orders: what it accepts and answers, the shares redemptions and
// conversions take from the holdings answer of their own account, and today's orders listing
// every accepted order after the fixture's rows; the one-fund lookup within a company.
#include "peers/TradingServer/FundOrderBook.h"
#include "Platform/GbkCodec.h"
#include "peers/TradingServer/FundOrderSerial.h"
#include "peers/TradingServer/OtcFundOrders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using peers::trading::CFundOrderBook;
using peers::trading::CFundOrderSerial;

const std::string kShares = "FUN=410809&TBL_OUT=ofcode,ofavl;960001,1000.00;960005,800.00;";

std::string Order(const char* function, const char* code, const char* quantity)
{
    return std::string("FUN=") + function + "&TBL_IN=fundid,ofcode,orderqty;880001," + code + "," + quantity + ";";
}

TEST(FundOrderBook, OrdersAreAnsweredWithASerialAndTakeTheirShares)
{
    CFundOrderBook book;
    CFundOrderSerial serial;
    EXPECT_EQ(book.Accept("A", "410803", Order("410803", "960005", "100"), 20240315, 93000, {}, serial),
              "FUN=410803&TBL_OUT=sno;8001;");
    EXPECT_EQ(book.Accept("A", "410805", Order("410805", "960001", "250.5"), 20240315, 93100, {}, serial),
              "FUN=410805&TBL_OUT=sno;8002;");
    EXPECT_EQ(book.Accept("A", "410806", Order("410806", "960001", ""), 20240315, 93200, {}, serial),
              "FUN=410806&TBL_OUT=sno;8003;");
    EXPECT_EQ(book.Accept("A", "410411", Order("410411", "600000", "100"), 20240315, 93300, {}, serial), std::nullopt);
    EXPECT_EQ(book.Accept("B", "410803", Order("410803", "960001", "5000"), 20240315, 93400, {}, serial),
              "FUN=410803&TBL_OUT=sno;8004;");
    EXPECT_EQ(book.OrderCount(), 4u);
    EXPECT_EQ(book.Apply("A", "410809", kShares), "FUN=410809&TBL_OUT=ofcode,ofavl;960001,749.50;960005,700.00;");
    // Never below nothing; other accounts' orders take nothing.
    EXPECT_EQ(book.Apply("B", "410809", kShares), "FUN=410809&TBL_OUT=ofcode,ofavl;960001,0.00;960005,800.00;");
    EXPECT_EQ(book.Apply("C", "410809", kShares), kShares);
    EXPECT_EQ(book.Apply("A", "410502", "FUN=410502&TBL_OUT=x;1;"), "FUN=410502&TBL_OUT=x;1;");
}

// Each accepted order fills the columns of the fixture's rows: the fund's company, name and
// accounts as the account holds it (as the fund list names a fund not held), the amount 0 of an
// order in shares, its trade id and name.
TEST(FundOrderBook, TodaysOrdersListTheAcceptedOrdersAfterTheFixturesWithTheirColumns)
{
    const std::map<std::string, std::string> answers{
        {"410809", "FUN=410809&TBL_OUT=tacode,ofcode,ofname,taacc,transacc;98,960005,Held5,TA5,TR5;"},
        {"410810", "FUN=410810&TBL_OUT=tacode,ofcode,ofname;98,960005,Listed5;99,960001,Listed1;"},
    };
    CFundOrderBook book;
    CFundOrderSerial serial;
    (void)book.Accept("A", "410803", Order("410803", "960005", "100"), 20240315, 93000, answers, serial);
    (void)book.Accept("A", "410806", Order("410806", "960001", ""), 20240315, 93200, answers, serial);
    const std::string columns = "FUN=410815&TBL_OUT=orderdate,opertime,ordersno,tacode,ofcode,ofname,businesscode,"
                                "orderamt,orderqty,status,poststr,sno,fundid,taacc,transacc,trdid,trdname;";
    EXPECT_EQ(book.Apply("A", "410815",
                         columns + "20240315,090000,5001,98,960001,F1,022,10.00,0,2,5001,5001,A,T,R,"
                                   "240022,x;"),
              columns + "20240315,090000,5001,98,960001,F1,022,10.00,0,2,5001,5001,A,T,R,240022,x;" +
                  "20240315,093000,8001,98,960005,Held5,024,0.00,100.00,0,8001,8001,A,TA5,TR5,240024," +
                  plat::Utf8ToGbk("赎回") +
                  ";20240315,093200,8002,99,960001,Listed1,029,0.00,0.00,0,8002,8002,A,,,240029," +
                  plat::Utf8ToGbk("分红设置") + ";");
}

// A cancel of a redemption gives its shares back and lists it 已撤; a second one is refused; an
// order the book did not take, or of another account, is left to the counter.
TEST(FundOrderBook, ACancelGivesTheSharesBackOnce)
{
    CFundOrderBook book;
    CFundOrderSerial serial;
    (void)book.Accept("A", "410803", Order("410803", "960005", "100"), 20240315, 93000, {}, serial);
    const auto cancel = [&](const char* account, const char* sno, std::string* refusal) {
        return book.Cancel(account, "410804", std::string("FUN=410804&TBL_IN=fundid,sno;880001,") + sno + ";", refusal);
    };
    std::string refusal;
    EXPECT_EQ(cancel("B", "8001", &refusal), std::nullopt);
    EXPECT_EQ(cancel("A", "8999", &refusal), std::nullopt);
    EXPECT_EQ(book.Cancel("A", "410862", "FUN=410862&TBL_IN=sno;8001;", &refusal), std::nullopt);
    EXPECT_EQ(cancel("A", "8001", &refusal), "FUN=410804&TBL_OUT=sno;8001;");
    EXPECT_TRUE(refusal.empty());
    EXPECT_EQ(book.Apply("A", "410809", kShares), kShares);
    EXPECT_EQ(book.Apply("A", "410815", "FUN=410815&TBL_OUT=sno,status;"), "FUN=410815&TBL_OUT=sno,status;8001,6;");
    EXPECT_EQ(cancel("A", "8001", &refusal), "");
    EXPECT_EQ(refusal, "委托8001已撤单，不能再撤");
}

// One serial numbers the fund orders: past every number of the fixtures' fund order lists, never
// below 8001, and, with a file, past every number an earlier start handed out.
TEST(FundOrderSerial, StartsPastEveryFixtureNumberAndEveryNumberHandedOutBefore)
{
    std::map<std::string, std::string> answers{
        {"410815", "FUN=410815&TBL_OUT=sno,status;5001,2;"},
        {"410863", "FUN=410863&TBL_OUT=sno,status;6001,2;"},
    };
    EXPECT_EQ(CFundOrderSerial::FirstPast(answers), 8001);
    answers["411808@100200310"] = "FUN=411808&TBL_OUT=ordersno;9100;9012;";
    answers["411811"] = "FUN=411811&TBL_OUT=ordersno;8500;";
    answers["410510"] = "FUN=410510&TBL_OUT=ordersno;20000;";  // stock orders number apart
    EXPECT_EQ(CFundOrderSerial::FirstPast(answers), 9101);

    const TempFolder folder;
    const std::string file = folder.File("fund-serial.txt");
    std::string error;
    {
        CFundOrderSerial serial;
        ASSERT_TRUE(serial.Start(answers, file, &error)) << error;
        EXPECT_EQ(serial.Next(), 9101);
        EXPECT_EQ(serial.Next(), 9102);
    }
    // Started again (the book's orders are gone), it numbers on.
    CFundOrderSerial again;
    ASSERT_TRUE(again.Start(answers, file, &error)) << error;
    EXPECT_EQ(again.Next(), 9103);
    // Without the file it starts past the fixtures alone; a file of something else is refused.
    CFundOrderSerial fresh;
    ASSERT_TRUE(fresh.Start(answers, {}, &error));
    EXPECT_EQ(fresh.Next(), 9101);
    {
        std::ofstream(file) << "x";
    }
    EXPECT_FALSE(fresh.Start(answers, file, &error));
    EXPECT_NE(error.find("fund-serial.txt"), std::string::npos) << error;
}

// A serial of kind Serial started twice on file numbers from first on and then on past the
// numbers of its first start; without the file it starts at first again.
template <class Serial>
void ExpectSerialGoesOnPastItsFile(const std::map<std::string, std::string>& answers, const std::string& file,
                                   int first)
{
    std::string error;
    for (const int run : {0, 1}) {
        Serial serial;
        ASSERT_TRUE(serial.Start(answers, file, &error)) << error;
        EXPECT_EQ(serial.Next(), first + 2 * run);
        EXPECT_EQ(serial.Next(), first + 2 * run + 1);
    }
    Serial fresh;
    ASSERT_TRUE(fresh.Start(answers, {}, &error));
    EXPECT_EQ(fresh.Next(), first) << "without its file";
}

// The stock orders' and the fund plans' serials alike: each past its own fixture lists (per
// account too) and never below its lowest number, the other kinds' numbers apart, and on past
// the number its file keeps.
TEST(PeerSerials, EachKindStartsPastItsOwnFixtureListsAndTheNumberItsFileKeeps)
{
    using peers::trading::CFundPlanSerial;
    using peers::trading::CStockOrderSerial;
    const std::map<std::string, std::string> answers{
        {"410510", "FUN=410510&TBL_OUT=ordersno;1001;1005;"},
        {"410510@100200310", "FUN=410510&TBL_OUT=ordersno,orderid;1200,1200;"},
        {"410849", "FUN=410849&TBL_OUT=sno;9000;"},
        {"410815", "FUN=410815&TBL_OUT=sno;50000;"},  // fund orders number apart
    };
    EXPECT_EQ(CStockOrderSerial::FirstPast({}), 1);
    EXPECT_EQ(CFundPlanSerial::FirstPast({}), 9001);
    const TempFolder folder;
    {
        SCOPED_TRACE("stock orders");
        ExpectSerialGoesOnPastItsFile<CStockOrderSerial>(answers, folder.File("orders.txt"), 1201);
    }
    {
        SCOPED_TRACE("fund plans");
        ExpectSerialGoesOnPastItsFile<CFundPlanSerial>(answers, folder.File("plans.txt"), 9001);
    }
}

TEST(OtcFundInfo, AFundIsLookedUpWithinTheCompanyAskedForWhereTheDemoListsIt)
{
    const std::map<std::string, std::string> answers{
        {"410810", "FUN=410810&TBL_OUT=tacode,ofcode;98,960001;99,960002;"},
        {"410810@98", "FUN=410810&TBL_OUT=tacode,ofcode;98,960001;98,960003;"},
        {"410810@99", "FUN=410810&TBL_OUT=tacode,ofcode;99,960002;"},
        {"410810@970001", "FUN=410810&TBL_OUT=tacode,ofcode,status;98,970001,1;"},
    };
    struct Case {
        const char* tacode;
        const char* code;
        bool found;
        const char* answer;  // or the refusal
    };
    const Case cases[] = {
        {"99", "960001", true, "FUN=410810&TBL_OUT=tacode,ofcode;"},  // another company's fund: no row
        {"98", "960001", true, "FUN=410810&TBL_OUT=tacode,ofcode;98,960001;"},
        {"99", "960002", true, "FUN=410810&TBL_OUT=tacode,ofcode;99,960002;"},
        {"0", "970001", true, "FUN=410810&TBL_OUT=tacode,ofcode,status;98,970001,1;"},  // no list of company 0
        {"", "960002", true, "FUN=410810&TBL_OUT=tacode,ofcode;99,960002;"},
        {"0", "999999", false, "基金代码999999不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tacode) + "/" + c.code);
        std::string answer;
        std::string refusal;
        EXPECT_EQ(peers::trading::COtcFundOrders::FundInfo(answers, c.tacode, c.code, &answer, &refusal), c.found);
        EXPECT_EQ(c.found ? answer : refusal, c.answer);
    }
}

}  // namespace
