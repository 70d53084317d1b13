/*
 * Tests CAccountList through its public calls, from an empty list to logins that add or replace
 * accounts, shareholder answers merged into the current account, and failed logins taken out
 * again. Most tests first log in one record, because a merge works on the current account and
 * takes fund account and certificate from its record 0. Answers are built as text, converted to
 * GBK and parsed into a table before the list sees them. Results are then read back through the
 * current account, largely as "market,account" pairs whose order counts.
 */
#include "Business/Corvana/Accounts/CAccountList.h"

#include "Business/Corvana/Accounts/SLoginParam.h"
#include "Business/Corvana/CentralTestDoubles.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

using central_test::AnswerRecord;

namespace {

SLoginParam Login(const std::string& account, const std::string& password = "123456")
{
    SLoginParam login;
    login.SetLoginKind("Z");
    login.SetAccount(account);
    login.SetPassword(password);
    return login;
}

// A 410501 answer with a row per "market,secuid" pair.
std::unique_ptr<CTextTable> ShareholderAnswer(const std::vector<std::string>& pairs)
{
    // The first segment names the columns and later ones are rows, so {"1,A100"} becomes
    // "market,secuid,name,custid;1,A100,新股东,770001;". Name and customer number are the same in all
    // rows, which makes values taken from the answer easy to tell from those of the login. No
    // pairs leaves the header alone.
    std::string text = "market,secuid,name,custid;";
    for (const std::string& pair : pairs)
        text += pair + ",新股东," + "770001;";
    auto table = std::make_unique<CTextTable>();
    EXPECT_TRUE(table->Parse(plat::Utf8ToGbk(text)));
    return table;
}

class AccountList : public ::testing::Test {
protected:
    // An account with one login record (market 1, A100) of fund account 100200300.
    void LogInOneRecord(const std::string& account = "100200300")
    {
        // The certificate and "0001" do not occur in the shareholder answer, so a test can tell
        // what a merged record took from this one.
        const std::vector records{AnswerRecord("1", "A100", 100200300, 880001, "0001", "CERT-0001")};
        // A repeated login is accepted too, as only Failed is refused. A fatal assertion here
        // leaves this helper, not the test that called it.
        ASSERT_NE(list.Add(Login(account), records).outcome, CAccountList::AddOutcome::Failed);
    }
    // Needs a current account, as the pointer is used unchecked. The pairs keep the record order,
    // so comparing them also checks where merged records were put.
    std::vector<std::string> Pairs() const
    {
        std::vector<std::string> out;
        const SAccountInfo* a = list.Current();
        for (int i = 0; i < a->RecordCount(); ++i)
            out.push_back(a->LoginRecord(i).marketCode + "," + a->LoginRecord(i).shareholderAccount);
        return out;
    }

    CAccountList list;
};

TEST_F(AccountList, IsEmptyAtFirstAndCredentialUpdatesDoNothing)
{
    EXPECT_EQ(list.Current(), nullptr);
    // With no current account there is nothing to write to; the call must neither crash nor create
    // an entry.
    list.UpdateCurrentCredentials("CERT", "pw");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.SetCurrent(0));
}

TEST_F(AccountList, ANewAccountIsAppendedAndCurrentASecondLoginReplacesItsRecordInPlace)
{
    ASSERT_EQ(list.Add(Login("A"), std::vector{AnswerRecord("1", "A1", 1)}).index, 0);
    const auto b = list.Add(Login("B"), std::vector{AnswerRecord("1", "B1", 2)});
    EXPECT_EQ(b.outcome, CAccountList::AddOutcome::Appended);
    EXPECT_EQ(list.CurrentIndex(), 1);

    // A is found again at index 0, its one record gives way to the two new ones and its password
    // changes. B stays current at index 1: a replacement does not switch accounts, while an append
    // does.
    const auto again =
        list.Add(Login("A", "newpass"), std::vector{AnswerRecord("1", "A1", 1), AnswerRecord("0", "A2", 1)});
    EXPECT_EQ(again.outcome, CAccountList::AddOutcome::Replaced);
    EXPECT_EQ(again.index, 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_EQ(list.At(0)->RecordCount(), 2);
    EXPECT_EQ(list.At(0)->Password(), "newpass");
    EXPECT_EQ(list.Current()->AccountText(), "B");
}

// The account field holds 65 characters. The 66-character text is cut to the same 65 and so
// replaces the first entry, while the one of 64 is a different account: three logins leave two
// entries.
TEST_F(AccountList, AccountTextsThatFillTheirFieldAreComparedOnlyThere)
{
    const std::string a65(65, '1');
    list.Add(Login(a65), std::vector{AnswerRecord("1", "A1", 1)});
    list.Add(Login(a65 + "9"), std::vector{AnswerRecord("1", "A1", 1)});  // cut to the same 65
    list.Add(Login(std::string(64, '1')), std::vector{AnswerRecord("1", "A1", 1)});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0)->AccountText(), a65);
    EXPECT_EQ(list.At(0)->Password(), "123456");
}

TEST_F(AccountList, TakesNewShareholderAccountsWithTheFundAccountAndCertificateOfRecordZero)
{
    LogInOneRecord();
    ASSERT_TRUE(list.MergeShareholderList(*ShareholderAnswer({"1,A100", "0,S200", "1,A300"})));
    ASSERT_EQ(Pairs(), (std::vector<std::string>{"1,A100", "0,S200", "1,A300"}));
    // The answer has a row for A100 as well, yet the record already held must come out exactly as
    // the login made it.
    const SKyvernAccountRecord first = list.Current()->LoginRecord(0);
    EXPECT_EQ(first, AnswerRecord("1", "A100", 100200300, 880001, "0001", "CERT-0001"));
    // The row supplies the name, used for both shareholder and customer, and the customer number.
    // Fund account and certificate come from record 0, but its branch code is not carried over.
    const SKyvernAccountRecord added = list.Current()->LoginRecord(1);
    EXPECT_EQ(added.shareholderName, "新股东");
    EXPECT_EQ(added.customerName, "新股东");
    EXPECT_EQ(added.customerId, 770001);
    EXPECT_EQ(added.fundAccount, 100200300);
    EXPECT_EQ(added.customerCert, "CERT-0001");
    EXPECT_EQ(added.branchCode, "");
    EXPECT_EQ(list.Current()->AccountText(), "100200300");
}

TEST_F(AccountList, APairTheAnswerRepeatsTakesOneRecordSoNoLaterAccountIsDropped)
{
    LogInOneRecord();
    // Three rows bring only two new pairs, so with the login's own record the account ends with
    // three. Counting the repeated S200 as a record of its own could push out A300, the last row.
    ASSERT_TRUE(list.MergeShareholderList(*ShareholderAnswer({"0,S200", "0,S200", "1,A300"})));
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"1,A100", "0,S200", "1,A300"}));
}

struct MergeCase {
    const char* name;
    std::vector<std::string> pairs;
};

// Combines the list fixture with the table below, so each case starts from a fresh list.
class MergeIgnored : public AccountList, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeIgnored, LeavesTheRecordAsItWas)
{
    LogInOneRecord();
    // The pointer is kept to show that a refused merge leaves the same account object current, not
    // merely an equal one.
    const SAccountInfo* before = list.Current();
    EXPECT_FALSE(list.MergeShareholderList(*ShareholderAnswer(GetParam().pairs)));
    EXPECT_EQ(list.Current(), before);
    EXPECT_EQ(list.Current()->RecordCount(), 1);
}

// The pairs differ from one another and from the login's "1,A100", so a merge of n of them would
// add exactly n records.
std::vector<std::string> ManyPairs(int n)
{
    std::vector<std::string> pairs;
    for (int i = 0; i < n; ++i)
        pairs.push_back("0,S" + std::to_string(100000 + i));
    return pairs;
}

// The first case has one row against one held record and is refused although S999 is new. The
// second has more rows than records, but they all repeat the held pair.
const MergeCase kIgnoredMerges[] = {
    {"equalCountThoughTheRowsDiffer", {"0,S999"}},
    {"nothingNew", {"1,A100", "1,A100"}},
    {"noRows", {}},
    {"moreThan1000Accounts", ManyPairs(1000)},  // 1,001 with the record's own
};

INSTANTIATE_TEST_SUITE_P(Accounts, MergeIgnored, ::testing::ValuesIn(kIgnoredMerges),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest list still taken: 999 new pairs and the login's own record. One pair more is refused
// in the table above.
TEST_F(AccountList, TakesAListOfExactly1000Accounts)
{
    LogInOneRecord();
    ASSERT_TRUE(list.MergeShareholderList(*ShareholderAnswer(ManyPairs(999))));
    EXPECT_EQ(list.Current()->RecordCount(), 1000);
}

// Two accounts make 0 and 1 the valid indexes. The refused calls, one just past the end and one
// negative, must leave the earlier choice of 0 standing.
TEST_F(AccountList, SwitchesOnlyToAnAccountInTheList)
{
    LogInOneRecord("A");
    LogInOneRecord("B");
    EXPECT_TRUE(list.SetCurrent(0));
    EXPECT_FALSE(list.SetCurrent(2));
    EXPECT_FALSE(list.SetCurrent(-1));
    EXPECT_EQ(list.CurrentIndex(), 0);
}

TEST_F(AccountList, UndoingALoginRemovesItsRecordAndRestoresTheAccountCurrentBefore)
{
    LogInOneRecord("A");
    LogInOneRecord("B");
    ASSERT_TRUE(list.SetCurrent(1));
    // A logs in again (replacing record 0 while B stays current), then its login fails.
    const auto again = list.Add(Login("A"), std::vector{AnswerRecord("1", "A1", 1)});
    // The second argument is the index that was current before the login. Removing A at 0 moves B
    // from 1 to 0, so the remembered 1 has to follow it down. A's entry goes entirely, although an
    // earlier login had made it.
    list.RemoveLogin(again.index, 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Current()->AccountText(), "B");

    LogInOneRecord("C");
    // Here the removed entry lies behind the remembered one: C at 1 goes, and index 0 still means
    // B without any shift.
    list.RemoveLogin(1, 0);
    EXPECT_EQ(list.Current()->AccountText(), "B");
}

TEST_F(AccountList, CredentialUpdatesAreBoundedByTheirFields)
{
    LogInOneRecord();
    // A second record is needed to show that the certificate is written to the whole account and
    // not just to record 0.
    ASSERT_TRUE(list.MergeShareholderList(*ShareholderAnswer({"1,A100", "0,S200"})));
    const std::string cert(200, 'c');
    // Both texts are longer than their fields: the password is cut from 35 to 30 characters, the
    // certificate from 200 to 128.
    list.UpdateCurrentCredentials(cert.c_str(), std::string(35, 'p').c_str());
    EXPECT_EQ(list.Current()->Password(), std::string(30, 'p'));
    EXPECT_EQ(list.Current()->LoginRecord(0).customerCert, std::string(128, 'c'));
    EXPECT_EQ(list.Current()->LoginRecord(1).customerCert, std::string(128, 'c'));
}

}  // namespace
