/*
 * Checks which request each test menu command sends, and when it sends none. MenuRig supplies the
 * links a CTestMenuCommands needs as lambdas over its own fields: the current account, sending,
 * cancelling and asking for a stock. Run reads the account through them, builds the request and
 * passes it to send, which stores it and writes a new id into the caller's variable. That id
 * variable carries the pending request from one Run to the next, so the cancel test passes the
 * same one twice.
 */
#include "Business/Corvana/TestMenu/CTestMenuCommands.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Sent {
    int functionCode;
    std::string text;  // from byte 727 of a text request, the record itself otherwise
};

// The current account and a channel that keeps what was sent and cancelled.
struct MenuRig {
    SAccountInfo account{2};
    // Held as a pointer so that a test can switch to no account or to an empty one after the rig
    // is built.
    const SAccountInfo* current = &account;
    std::vector<Sent> sent;
    std::vector<unsigned> cancelled;
    unsigned nextId = 7;
    bool stockAnswer = true;

    MenuRig()
    {
        SKyvernAccountRecord first;
        first.fundAccount = 880001;
        first.marketCode = "1";
        first.shareholderAccount = "A1";
        // Copied from the first record, so both share fund account 880001 and differ only in
        // market and shareholder account.
        SKyvernAccountRecord second = first;
        second.marketCode = "2";
        second.shareholderAccount = "0002";
        account.SetLoginRecord(0, first);
        account.SetLoginRecord(1, second);
    }

    // The lambdas capture this rig, so a menu made here must not outlive it.
    CTestMenuCommands Menu()
    {
        STestMenuSettings settings;
        settings.customerNumber = "123456789";
        STestMenuLinks links;
        links.currentAccount = [this] { return current; };
        links.send = [this](unsigned* id, int code, const void* buffer, unsigned length) {
            const auto* bytes = static_cast<const char*>(buffer);
            // A 2015 request is kept without its 727 leading bytes and its closing zero, hence
            // length - 728. Other codes are kept whole, including zero bytes.
            sent.push_back({code, code == 2015 ? std::string(bytes + 727, length - 728) : std::string(bytes, length)});
            *id = nextId++;
            return true;
        };
        links.cancel = [this](unsigned* id) {
            cancelled.push_back(*id);
            *id = 0;
        };
        links.askStock = [this](const SAccountInfo&, int& index, std::string& code) {
            // Choosing record 1 and not 0 shows that the stock request follows the choice: the
            // expected text has market 2 and shareholder 0002.
            index = 1;
            code = "000001";
            return stockAnswer;
        };
        return CTestMenuCommands(links, settings);
    }
};

// textStart needs only the beginning of the request, as the full texts are covered by the packet
// helper's tests.
struct CommandCase {
    const char* name;
    int command;
    int functionCode;  // 0: nothing sent
    std::string textStart;
};

const CommandCase kCommandCases[] = {
    {"riskRights", CTestMenuCommands::kRiskRightsQuery, 2015, "XP=02&FUN=15420502&"},
    {"accountRights", CTestMenuCommands::kAccountRightsQuery, 2015, "FUN=410330&TBL_IN=fundid;880001;"},
    {"addAccountRight", CTestMenuCommands::kAddAccountRight, 2015,
     "FUN=410331&TBL_IN=fundid,rightid,action;880001,0J,A;"},
    {"fundCompanies", CTestMenuCommands::kFundCompanies, 2015, "FUN=417416&"},
    {"fundQuotes", CTestMenuCommands::kFundQuotes, 2015, "FUN=410810&"},
    {"stockInfoOfTheChosenRecord", CTestMenuCommands::kStockInfo, 2015,
     "FUN=410409&TBL_IN=market,secuid,fundid,stkcode,price,qty;2,0002,880001,000001,0.0,0;"},
    {"quoteRecord", CTestMenuCommands::kQuoteRecord, 500, std::string("SHHQ600000\0\0\0\0\0\0\0", 17)},
    {"fundPurchaseSendsNothing", CTestMenuCommands::kFundPurchase, 0, ""},
    {"unknownSendsNothing", 12345, 0, ""},
};

class TestMenuCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(TestMenuCommand, SendsItsRequestForTheCurrentAccount)
{
    const CommandCase& c = GetParam();
    MenuRig rig;
    unsigned testId = 0;
    // Run has to return true exactly for the commands that send something.
    EXPECT_EQ(rig.Menu().Run(c.command, &testId, kNullHwnd), c.functionCode != 0);
    if (c.functionCode == 0) {
        EXPECT_TRUE(rig.sent.empty());
        return;
    }
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0].functionCode, c.functionCode);
    EXPECT_EQ(rig.sent[0].text.substr(0, c.textStart.size()), c.textStart);
    // 7 is the first id the rig's send hands out, so the id reached the caller's variable.
    EXPECT_EQ(testId, 7u);
}

INSTANTIATE_TEST_SUITE_P(TestMenu, TestMenuCommand, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TestMenuCommand, ASecondRequestCancelsThePendingOne)
{
    MenuRig rig;
    CTestMenuCommands menu = rig.Menu();
    unsigned testId = 0;
    ASSERT_TRUE(menu.Run(CTestMenuCommands::kFundCompanies, &testId, kNullHwnd));
    // The id was still 0 at the first Run, so there was nothing to cancel.
    EXPECT_TRUE(rig.cancelled.empty());
    ASSERT_TRUE(menu.Run(CTestMenuCommands::kFundQuotes, &testId, kNullHwnd));
    // The old id must reach cancel before send overwrites it: 7 is cancelled, then 8 takes its
    // place.
    EXPECT_EQ(rig.cancelled, std::vector<unsigned>{7u});
    EXPECT_EQ(testId, 8u);
}

// Each step removes one requirement: the account, then its login records, then the user's stock
// choice. The stock case goes back to the filled account so that only the declined choice can stop
// it.
TEST(TestMenuCommand, NothingWithoutAnAccountALoginRecordOrAStockChoice)
{
    MenuRig rig;
    unsigned testId = 0;
    rig.current = nullptr;
    EXPECT_FALSE(rig.Menu().Run(CTestMenuCommands::kFundCompanies, &testId, kNullHwnd));
    SAccountInfo empty(0);
    rig.current = &empty;
    EXPECT_FALSE(rig.Menu().Run(CTestMenuCommands::kFundCompanies, &testId, kNullHwnd));
    rig.current = &rig.account;
    rig.stockAnswer = false;
    EXPECT_FALSE(rig.Menu().Run(CTestMenuCommands::kStockInfo, &testId, kNullHwnd));
    // Checked once at the end, since the three runs share one list of sent requests.
    EXPECT_TRUE(rig.sent.empty());
}

}  // namespace
