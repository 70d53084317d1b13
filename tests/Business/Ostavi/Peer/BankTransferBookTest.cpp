// The peer's bank book: the passwords its rules ask for, the balance a transfer in may not
// exceed, the money moved into the funds answer, and the records per account.
#include "peers/TradingServer/BankTransferBook.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

using peers::trading::CBankTransferBook;

const std::string kRules =
    plat::Utf8ToGbk("FUN=410211&TBL_OUT=orgid,bankcode,moneytype,sourcetype,banktrantype,fundpwdflag,bankpwdflag;"
                    "0001,1001,0,0,1,0,1;0001,1001,0,0,2,1,0;0001,1001,0,0,4,1,1;");
const std::string kFunds = "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl;100200300,0,200000.00,185320.50;";

std::string Transfer(const char* kind, const char* amount, const char* bankpwd, const char* fundpwd,
                     const char* bank = "1001", const char* money = "0")
{
    return std::string("FUN=410605&TBL_IN=fundid,moneytype,fundpwd,bankcode,bankpwd,banktrantype,tranamt,pwdflag,"
                       "extsno;100200300,") +
           money + "," + fundpwd + "," + bank + "," + bankpwd + "," + kind + "," + amount + ",0,;";
}

std::string Answer(CBankTransferBook& book, const std::string& request, const char* account = "100200300")
{
    const std::string function = request.substr(4, 6);
    return plat::GbkToUtf8(*book.Answer(account, function, request, &kRules, nullptr, "123456"));
}

TEST(BankTransferBook, TransfersCheckTheRulesPasswordsAndTheBalance)
{
    CBankTransferBook book;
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
        EXPECT_EQ(Answer(book, request), "FUN=410605&TBL_OUT=sno,syserrid,errmsg;," + error + ";");
    }
    EXPECT_EQ(book.TransferCount(), 0u);
    EXPECT_EQ(Answer(book, Transfer("1", "500.00", "111111", "")), "FUN=410605&TBL_OUT=sno,syserrid,errmsg;20001,,;");
    EXPECT_EQ(Answer(book, Transfer("2", "0.5", "", "123456")), "FUN=410605&TBL_OUT=sno,syserrid,errmsg;20002,,;");
    EXPECT_EQ(book.ApplyToFunds("100200300", kFunds),
              "FUN=410502&TBL_OUT=fundid,moneytype,fundbal,fundavl;100200300,0,200499.50,185820.00;");
    EXPECT_EQ(book.ApplyToFunds("100200310", kFunds), kFunds);
    // The balance after both: 100,000.00 - 500.00 + 0.50.
    const std::string balance =
        "FUN=410606&TBL_IN=fundid,moneytype,fundpwd,bankcode,bankpwd;100200300,0,123456,1001,111111;";
    EXPECT_EQ(Answer(book, balance), "FUN=410606&TBL_OUT=sno,fundeffect,syserrid,errmsg;20003,99500.50,,;");
    // The records list the account's own, after the fixtures' rows.
    const std::string fixture = "FUN=410608&TBL_OUT=sno,moneytype,tranamt,fundeffect,status;10001,0,1.00,1.00,2;";
    const std::string records =
        plat::GbkToUtf8(*book.Answer("100200300", "410608", "FUN=410608&TBL_IN=fundid;;", &kRules, &fixture, ""));
    EXPECT_EQ(records, "FUN=410608&TBL_OUT=sno,moneytype,tranamt,fundeffect,status;10001,0,1.00,1.00,2;"
                       "20001,0,500.00,500.00,2;20002,0,0.50,-0.50,2;20003,0,,99500.50,2;");
    const std::string other =
        plat::GbkToUtf8(*book.Answer("100200310", "410608", "FUN=410608&TBL_IN=fundid;;", &kRules, &fixture, ""));
    EXPECT_EQ(other, fixture);
    EXPECT_FALSE(book.Answer("100200300", "410502", "", &kRules, nullptr, "").has_value());
}

}  // namespace
