/*
 * Pins down the packets that CDataPacketHelper builds, byte by byte, and the boxes it shows for
 * answers. A helper takes an account and the settings; each build call hands back a buffer through
 * its pointer argument and returns the length in bytes. A text request is a 707-byte head, a
 * length at byte 707, the text from byte 727 and a closing zero, while a quote record has no head.
 * In the other direction, Answer packs a text, ShowAnswer unpacks it, and ScriptedPresenter keeps
 * the resulting boxes for comparison.
 */
#include "Business/Corvana/TestMenu/CDataPacketHelper.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The operator number and password keep their defaults, which the riskConfirmation case expects as
// 3936 and 503712 at the start of its values.
STestMenuSettings Settings()
{
    STestMenuSettings s;
    s.siteAddress = "10.1.2.3";
    s.customerNumber = "123456789";
    s.macText = "00-1A-2B-3C-4D-5E";
    return s;
}

std::string TextOf(const BYTE* buffer, int length)
{
    // 728 is the length of a request with an empty text: 727 bytes before the text and the closing
    // zero. Anything shorter, negative lengths included, gives a marker instead of a read past the
    // buffer.
    if (length < 728)
        return "<short>";
    std::uint32_t textLength = 0;
    // Offset 707 is not a multiple of four, so the length is copied out and not read through a
    // cast pointer.
    std::memcpy(&textLength, buffer + 707, 4);
    // The stored length counts the closing zero: a 30-character text makes a 758-byte packet with
    // 31 in this field.
    EXPECT_EQ(textLength, static_cast<std::uint32_t>(length - 728 + 1));
    return std::string(reinterpret_cast<const char*>(buffer) + 727, static_cast<std::size_t>(length - 728));
}

// build returns the packet length and sets the buffer pointer; text is the expected request
// without its closing zero.
struct RequestCase {
    const char* name;
    std::function<int(CDataPacketHelper&, BYTE**)> build;
    std::string text;
};

// TBL_IN lists column names up to the first semicolon and then their values in the same order. An
// empty value keeps its comma, so in "tacode,count;,100;" tacode is empty and count is 100.
const RequestCase kRequestCases[] = {
    {"fundCompanies", [](CDataPacketHelper& h, BYTE** out) { return h.BuildFundCompanyQuery(out); },
     "FUN=417416&TBL_IN=tacode,count;,100;"},
    {"fundQuotes", [](CDataPacketHelper& h, BYTE** out) { return h.BuildFundQuoteQuery(out); },
     "FUN=410810&TBL_IN=tacode,ofcode,protype,risklevel,investmentperiod,investmenttype,exincometype,qryflag,count,"
     "poststr;,,,,,,,1,100,;"},
    {"accountRights", [](CDataPacketHelper& h, BYTE** out) { return h.BuildAccountRightsQuery(out, 1234567890123); },
     "FUN=410330&TBL_IN=fundid;1234567890123;"},
    {"addAccountRight", [](CDataPacketHelper& h, BYTE** out) { return h.BuildAddAccountRight(out, 42); },
     "FUN=410331&TBL_IN=fundid,rightid,action;42,0J,A;"},
    {"stockInfo",
     [](CDataPacketHelper& h, BYTE** out) { return h.BuildStockInfoQuery(out, "1", "A123456789", "880001", "600000"); },
     "FUN=410409&TBL_IN=market,secuid,fundid,stkcode,price,qty;1,A123456789,880001,600000,0.0,0;"},
    {"riskConfirmation",
     [](CDataPacketHelper& h, BYTE** out) { return h.BuildRiskConfirmRequest(out, "987654321", "36362"); },
     "XP=02&FUN=15420502&TBL_IN=p_gybh,p_gymm,p_czzd,p_gnbh,p_kzcs,ygbh,sfbd,khbh,cpdm,qdbhs,splx,dzxs,zsqx,syqx,dzdw,"
     "dzsl,cpdj,sfdj,sfjg,fxqrlsh,xywbdm,signtype,version,jsons;"
     "3936,503712,10.1.2.3,15420502,,7,0,987654321,300094,,,,,,3,1,0,0,0,36362,,,,;"},
};

class TestMenuRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(TestMenuRequest, IsTheExactTextBehindTheHead)
{
    SAccountInfo account(1);
    account.SetPassword("secret");
    CDataPacketHelper helper(&account, nullptr, kNullHwnd, Settings());
    BYTE* buffer = nullptr;
    const int length = GetParam().build(helper, &buffer);
    // Fatal on purpose, as the checks below read through the pointer.
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(length, static_cast<int>(GetParam().text.size()) + 728);
    EXPECT_EQ(TextOf(buffer, length), GetParam().text);
    // The packet must start with the very bytes Head() returns; what those bytes hold is checked
    // by the TestMenuHead tests.
    EXPECT_EQ(std::memcmp(buffer, helper.Head().data(), 707), 0);
    EXPECT_EQ(buffer[length - 1], 0);
}

INSTANTIATE_TEST_SUITE_P(TestMenu, TestMenuRequest, ::testing::ValuesIn(kRequestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TestMenuHead, CarriesTheFirstLoginRecordAndTheMacTextButNoAddress)
{
    SAccountInfo account(2);
    account.SetPassword("pw1");
    SKyvernAccountRecord record;
    record.customerId = 0x0102030405060708;
    record.branchCode = "0571";
    record.customerCert = "cert";
    account.SetLoginRecord(0, record);
    CDataPacketHelper helper(&account, nullptr, kNullHwnd, Settings());
    const auto& head = helper.Head();
    std::int64_t customerId = 0;
    std::memcpy(&customerId, head.data(), 8);
    EXPECT_EQ(customerId, 0x0102030405060708);
    // Reads up to the first zero byte, so a field without its terminator would run into the next
    // one and fail the comparison.
    const auto text = [&](std::size_t offset) {
        return std::string(reinterpret_cast<const char*>(head.data() + offset));
    };
    EXPECT_EQ(text(8), "0571");
    EXPECT_EQ(text(13), "pw1");
    // Bytes 46 to 316 stay zero: 317 - 46 = 271. The site address from the settings would show up
    // here if it were written to this range.
    EXPECT_EQ(std::count(head.begin() + 46, head.begin() + 317, BYTE{0}), 271);
    EXPECT_EQ(text(317), "0571");
    EXPECT_EQ(text(322), "cert");
    EXPECT_EQ(text(451), "00-1A-2B-3C-4D-5E");
}

// Without a record nothing is filled in part: the password set here and the MAC text from
// Settings() must stay out of the head too.
TEST(TestMenuHead, IsAllZeroWithoutALoginRecord)
{
    SAccountInfo none(0);
    none.SetPassword("pw");
    for (const SAccountInfo* account :
         {static_cast<const SAccountInfo*>(nullptr), static_cast<const SAccountInfo*>(&none)}) {
        CDataPacketHelper helper(account, nullptr, kNullHwnd, Settings());
        EXPECT_EQ(std::count(helper.Head().begin(), helper.Head().end(), BYTE{0}), 707);
    }
}

TEST(TestMenuRequest, QuoteRecordIsTheMarketWordAndTheCodeWithoutAHead)
{
    CDataPacketHelper helper(nullptr, nullptr, kNullHwnd, Settings());
    BYTE* buffer = nullptr;
    // 4 market bytes plus 13 code bytes make 17. The 6-digit code is padded with seven zeros; the
    // 17-digit one below is cut to its first 13 digits, which leaves no room for a terminator.
    ASSERT_EQ(helper.BuildQuoteRecord(&buffer, "SHHQ", "600000"), 17);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 17), std::string("SHHQ600000\0\0\0\0\0\0\0", 17));
    ASSERT_EQ(helper.BuildQuoteRecord(&buffer, "SZHQ", "12345678901234567"), 17);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 17), "SZHQ1234567890123");
}

TEST(TestMenuSettings, ComeFromTheSettingsFileWithTheDeliveredDefaults)
{
    TempFolder folder;
    const std::string path = folder.File("TestMenu.ini");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // settings are loaded.
    std::ofstream(path)
        << "[TestMenu]\r\nSiteAddress=192.168.0.9\r\nCustomerNumber=111222333\r\nMacText=AA-BB-CC-DD-EE-FF\r\n";
    const STestMenuSettings s = LoadTestMenuSettings(path);
    EXPECT_EQ(s.operatorNumber, "3936");
    EXPECT_EQ(s.operatorPassword, "503712");
    EXPECT_EQ(s.siteAddress, "192.168.0.9");
    EXPECT_EQ(s.customerNumber, "111222333");
    EXPECT_EQ(s.macText, "AA-BB-CC-DD-EE-FF");

    // Without the keys the delivered test customer and MAC text stand: nine digits, and six
    // hexadecimal pairs joined by '-'.
    std::ofstream(path) << "[TestMenu]\r\n";
    // Reopening the file for writing emptied it, so none of the keys from the first half can still
    // be found.
    const STestMenuSettings delivered = LoadTestMenuSettings(path);
    EXPECT_TRUE(std::regex_match(delivered.customerNumber, std::regex("[0-9]{9}"))) << delivered.customerNumber;
    EXPECT_TRUE(std::regex_match(delivered.macText, std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}"))) << delivered.macText;
}

// A text answer as the channel delivers it: length, 16 unread bytes, the terminated text.
std::vector<BYTE> Answer(const std::string& text)
{
    // Zero filling supplies both the 16 unread bytes and the terminator. "garbage" has 7
    // characters, so it gives 28 bytes with 8 in the length field.
    std::vector<BYTE> data(20 + text.size() + 1, 0);
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    std::memcpy(data.data(), &length, 4);
    std::memcpy(data.data() + 20, text.data(), text.size());
    return data;
}

// An empty boxes list means that the answer must be ignored silently.
struct AnswerCase {
    const char* name;
    std::uint16_t functionCode;
    std::string text;
    std::vector<std::string> boxes;
};

// The full name wins over stkname when it has a value, so stockFound falls back to PF and
// fullNameFirst shows PFYH. Columns missing from the answer leave their line in the box with an
// empty value.
const AnswerCase kAnswerCases[] = {
    {"stockFound",
     2015,
     "FUN=410409&TBL_OUT=stkname,stkfullname,stkcode,stkavl,upprice,downprice,lastprice;PF,,600000,300,11.00,9.00,10."
     "00;",
     {"股票名称：PF \r\n股票代码：600000 \r\n证券可用300\r\n涨停价：11.00\r\n跌停价：9.00\r\n最新价：10.00\r\n"}},
    {"fullNameFirst",
     2015,
     "FUN=410409&TBL_OUT=stkname,stkfullname,stkcode;PF,PFYH,600000;",
     {"股票名称：PFYH \r\n股票代码：600000 \r\n证券可用\r\n涨停价：\r\n跌停价：\r\n最新价：\r\n"}},
    {"titleRowOnly", 2015, "FUN=410409&TBL_OUT=stkname,stkcode;", {"未能查到相应股票信息！"}},
    {"otherFunction", 2015, "FUN=410330&TBL_OUT=fundid;1;", {}},
    {"notATextAnswer", 2009, "FUN=410409&TBL_OUT=stkname;x;", {}},
    {"unparsable", 2015, "garbage", {}},
};

class TestMenuAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TestMenuAnswer, ShowsOnlyAStockInformationAnswer)
{
    const AnswerCase& c = GetParam();
    ScriptedPresenter presenter;
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        presenter.AnswerNextBox(IDOK);
    const std::vector<BYTE> data = Answer(c.text);
    TradeEventRecord record;
    record.functionCode = c.functionCode;
    // The record only points into data, which therefore has to live until ShowAnswer returns.
    record.data = data.data();
    record.dataLength = static_cast<std::int32_t>(data.size());
    CDataPacketHelper::ShowAnswer(&record);
    std::vector<std::string> shown;
    for (const auto& box : presenter.Boxes())
        shown.push_back(box.text);
    EXPECT_EQ(shown, c.boxes);
}

INSTANTIATE_TEST_SUITE_P(TestMenu, TestMenuAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
