// The order row every plug-in sends and its send behind a head filled from the chosen record.
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/IssueTypeText.h"
#include "Common/TradeHelpers/OrderRequest.h"
#include "Platform/GbkCodec.h"
#include "support/StubTradeBusiWndManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using order_rules::AddOrderRow;

// The 17 comes eighth in the braces but is sent last, as risksignsno; ordergroup is sent as 0 and
// the fields between stay empty. Titles and values are matched by position, so adding or moving
// one without the other would shift the row.
TEST(OrderRules, OrderRowHasThirtyFieldsInOrder)
{
    CRequestTable table("410411");
    AddOrderRow(table, {"1", "A123456789", 880001, "600000", "0B", "10.50", 300, "17", {}});
    // AddOrderRow closes the row it opens; the caller has no row to commit.
    EXPECT_EQ(table.GetCommittedRowCount(), 1);
    EXPECT_EQ(plat::GbkToUtf8(table.BuildRequestText()),
              "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,creditid,"
              "creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,linkway,linkmarket,"
              "linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,prodcode,pricetype,blackflag,"
              "dzsaletype,risksignsno;1,A123456789,880001,600000,0B,10.50,300,0,,,,,,,,,,,,,,,,,,,,,,17;");
}

// Keeps the record the head was filled from and what went out.
class HeadRecordingManager final : public StubTradeBusiWndManager {
public:
    void FillRequestHeader(char* buffer, const void* loginRecord) override
    {
        // Keeps the address and not the bytes, so a test can tell which record was passed.
        filledFrom = static_cast<const BYTE*>(loginRecord);
        // Marks the head's fields, so the first byte sent shows that the filled head went out.
        std::memset(buffer, 'H', kBizHeadFieldsSize);
    }
    BOOL SendRequestDefault(unsigned* id, int code, const void* buffer, unsigned length, HWND) override
    {
        sentCode = code;
        // The bytes are copied because the test reads them after the sender has returned.
        sent.assign(static_cast<const BYTE*>(buffer), static_cast<const BYTE*>(buffer) + length);
        *id = 7;
        return TRUE;
    }
    const BYTE* filledFrom = nullptr;
    int sentCode = 0;
    std::vector<BYTE> sent;
};

// The account has records 0 and 1. Index 1 is sent; 2 and -1 lie on either side of the range and
// are refused.
TEST(SendOrderRequest, FillsTheHeadFromTheChosenRecordAndRefusesAnUnknownOne)
{
    SAccountInfo account(2);
    for (int i = 0; i < 2; ++i) {
        SKyvernAccountRecord record;
        record.marketCode = i == 0 ? "1" : "0";
        record.shareholderAccount = i == 0 ? "A1" : "01";
        account.SetLoginRecord(i, record);
    }
    HeadRecordingManager manager;
    unsigned slot = 0;
    const order_rules::SOrderFields fields{"0", "01", 5, "000001", "0B", "1.00", 100, {}, {}};
    ASSERT_TRUE(SendOrderRequest(manager, account, 1, "410411", fields, &slot, kNullHwnd));
    // Compares addresses, so the head has to be filled from the account's own storage and not from
    // a copy of the record.
    EXPECT_EQ(manager.filledFrom, account.LoginRecordBytes(1).data());
    EXPECT_EQ(slot, 7u);
    EXPECT_EQ(manager.sentCode, 2015);
    // Stops the test here if nothing follows the head, before the first byte and the request text
    // are read.
    ASSERT_GT(manager.sent.size(), kBizRequestHeadSize);
    EXPECT_EQ(manager.sent[0], 'H');
    EXPECT_EQ(RequestTextOf(manager.sent).substr(0, 18), "FUN=410411&TBL_IN=");

    // Reset so that the last check can show that a refused index never gets as far as filling a
    // head.
    manager.filledFrom = nullptr;
    EXPECT_FALSE(SendOrderRequest(manager, account, 2, "410411", fields, &slot, kNullHwnd));
    EXPECT_FALSE(SendOrderRequest(manager, account, -1, "410411", fields, &slot, kNullHwnd));
    EXPECT_EQ(manager.filledFrom, nullptr);
}

TEST(IssueTypeText, NamesSubscriptionAndPlacementOnly)
{
    EXPECT_EQ(GetIssueTypeText('0'), "申购");
    EXPECT_EQ(GetIssueTypeText('1'), "配售");
    EXPECT_EQ(GetIssueTypeText('2'), "");
    EXPECT_EQ(GetIssueTypeText('\0'), "");
}

}  // namespace
