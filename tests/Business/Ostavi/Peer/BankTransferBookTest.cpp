// The peer's bank book: the passwords its rules ask for, the balance a transfer in may not
// exceed, the money each transfer moves for the funds, and the records per account with the
// bank's balance after each.
#include "peers/TradingServer/BankTransferBook.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

using peers::trading::CBankTransferBook;
using peers::trading::SBankMove;

const std::string kRules =
    plat::Utf8ToGbk("FUN=410211&TBL_OUT=orgid,bankcode,moneytype,sourcetype,banktrantype,fundpwdflag,bankpwdflag;"
                    "0001,1001,0,0,1,0,1;0001,1001,0,0,2,1,0;0001,1001,0,0,4,1,1;");

std::string Transfer(const char* kind, const char* amount, const char* bankpwd, const char* fundpwd,
                     const char* bank = "1001", const char* money = "0")
{
    return std::string("FUN=410605&TBL_IN=fundid,moneytype,fundpwd,bankcode,bankpwd,banktrantype,tranamt,pwdflag,"
                       "extsno;100200300,") +
           money + "," + fundpwd + "," + bank + "," + bankpwd + "," + kind + "," + amount + ",0,;";
}

std::string Answer(CBankTransferBook& book, const std::string& request, SBankMove* moved = nullptr)
{
    const std::string function = request.substr(4, 6);
    return plat::GbkToUtf8(*book.Answer("100200300", function, request, &kRules, nullptr, "123456", 93005, moved));
}

TEST(BankTransferBook, TransfersCheckTheRulesPasswordsAndTheBalance)
{
    CBankTransferBook book;
    book.SetBanks("100200300", {{"1001", "0", "111111", 10'000'000}, {"1002", "2", "222222", 500'000}});
    const std::pair<std::string, std::string> cases[] = {
        {Transfer("1", "500.00", "999999", ""), "-3,银行密码错误"},
        {Transfer("2", "500.00", "", "000000"), "-4,资金密码错误"},
        {Transfer("1", "100000.01", "111111", ""), "-6,银行余额不足"},
        {Transfer("1", "-500", "111111", ""), "-5,转账金额错误"},
        {Transfer("1", "500", "222222", "", "1002", "2"), "-4,资金密码错误"},  // no rule: both
        {Transfer("1", "500", "111111", "", "1003"), "-1,银行账户不存在"},
    };
    for (const auto& [request, error] : cases) {
        SCOPED_TRACE(request);
        SBankMove moved;
        EXPECT_EQ(Answer(book, request, &moved), "FUN=410605&TBL_OUT=sno,syserrid,errmsg;," + error + ";");
        EXPECT_EQ(moved.cents, 0) << "a refused transfer moves nothing";
    }
    // A transfer to the bank is bounded by what the securities account may give in its currency.
    const auto drawable = [](const std::string& moneytype) { return moneytype == "2" ? 10'000 : 0; };
    const std::string tooMuch = Transfer("2", "100.01", "222222", "123456", "1002", "2");
    EXPECT_EQ(plat::GbkToUtf8(
                  *book.Answer("100200300", "410605", tooMuch, nullptr, nullptr, "123456", 93005, nullptr, drawable)),
              "FUN=410605&TBL_OUT=sno,syserrid,errmsg;,-7,可取资金不足;");
    EXPECT_EQ(book.TransferCount(), 0u);
    SBankMove in;
    EXPECT_EQ(Answer(book, Transfer("1", "500.00", "111111", ""), &in),
              "FUN=410605&TBL_OUT=sno,syserrid,errmsg;20001,,;");
    EXPECT_EQ(in.moneytype, "0");
    EXPECT_EQ(in.cents, 50'000) << "into the securities account";
    SBankMove out;
    EXPECT_EQ(Answer(book, Transfer("2", "0.5", "", "123456"), &out),
              "FUN=410605&TBL_OUT=sno,syserrid,errmsg;20002,,;");
    EXPECT_EQ(out.cents, -50);
    // The balance after both: 100,000.00 - 500.00 + 0.50.
    const std::string balance =
        "FUN=410606&TBL_IN=fundid,moneytype,fundpwd,bankcode,bankpwd;100200300,0,123456,1001,111111;";
    EXPECT_EQ(Answer(book, balance), "FUN=410606&TBL_OUT=sno,fundeffect,syserrid,errmsg;20003,99500.50,,;");
    // The records list the account's own, after the fixtures' rows, each with the clock's time,
    // its currency's name and the bank's balance after it.
    const std::string fixture = "FUN=410608&TBL_OUT=sno,opertime,moneytype,moneytypename,tranamt,fundeffect,bankbal,"
                                "status;10001,093005,0,人民币,1.00,1.00,99999.00,2;";
    const std::string fixtureGbk = plat::Utf8ToGbk(fixture);
    const auto records = [&](const char* account) {
        return plat::GbkToUtf8(
            *book.Answer(account, "410608", "FUN=410608&TBL_IN=fundid;;", &kRules, &fixtureGbk, "", 93005, nullptr));
    };
    EXPECT_EQ(records("100200300"), fixture + "20001,093005,0,人民币,500.00,500.00,99500.00,2;"
                                              "20002,093005,0,人民币,0.50,-0.50,99500.50,2;"
                                              "20003,093005,0,人民币,,0.00,99500.50,2;")
        << "a query moves nothing: its balance is the bank's balance";
    EXPECT_EQ(records("100200310"), fixture);
    EXPECT_FALSE(book.Answer("100200300", "410502", "", &kRules, nullptr, "", 93005, nullptr).has_value());
}

}  // namespace
