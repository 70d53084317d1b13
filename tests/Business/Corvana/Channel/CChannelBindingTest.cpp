// The channels of the session: one per fund account, taken in after a login, released when
// replaced, undone or at the end; the account list follows them.
#include "Business/Corvana/Channel/CChannelBinding.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Platform/Wait.h"
#include "Services/Settings/CSettings.h"

#include <gtest/gtest.h>

using namespace central_test;

namespace {

// Follows each channel through the binding and checks that it is released exactly once, whichever
// way it leaves: replaced under its account, replaced as pending, or still held when the binding
// ends.
TEST(ChannelBinding, KeepsOneChannelPerFundAccountAndReleasesWhatItLetsGo)
{
    // Declared outside the inner block so that they outlive the binding, whose destructor still
    // calls Release on them.
    CRecordingChannel first, second, other, pending, replacingPending;
    std::vector<IKyvernHelper*> told;
    {
        CChannelBinding binding;
        binding.SetReleaseObserver([&told](IKyvernHelper* c) { told.push_back(c); });
        EXPECT_EQ(binding.CreateChannel(), nullptr);  // nothing bound

        binding.SetPending(&second);
        binding.Store(100200300, &first);
        binding.Store(100200300, &first);  // the same again: kept
        EXPECT_EQ(first.releases, 0);
        // Storing the pending channel moves it to the account: the pending place is emptied
        // without a release, and only the channel it replaces is let go.
        binding.Store(100200300, &second);  // the pending channel logs in for the same account
        EXPECT_EQ(first.releases, 1);
        EXPECT_EQ(binding.Pending(), nullptr);
        // This number does not fit into 32 bits, so a shortened key would fail the lookups below.
        binding.Store(8800123456789, &other);
        EXPECT_EQ(binding.Count(), 2u);
        EXPECT_EQ(binding.Find(100200300), &second);
        EXPECT_EQ(binding.Find(8800123456789), &other);
        EXPECT_EQ(binding.Find(1), nullptr);
        EXPECT_EQ(CChannelBinding::KeyOf(8800123456789), "8800123456789");

        // Removal needs both the account and its channel to match, so a late removal of an old
        // channel cannot drop its successor.
        binding.Remove(100200300, &other);  // not that account's channel: nothing
        EXPECT_EQ(binding.Count(), 2u);

        binding.SetPending(&pending);
        binding.SetPending(&replacingPending);
        EXPECT_EQ(pending.releases, 1);
    }
    EXPECT_EQ(second.releases, 1);
    EXPECT_EQ(other.releases, 1);
    EXPECT_EQ(replacingPending.releases, 1);
    // The first two were released by replacement. The other three go with the binding, the pending
    // channel before the stored ones.
    EXPECT_EQ(told, (std::vector<IKyvernHelper*>{&first, &pending, &replacingPending, &second, &other}));
}

// Adopts recorded channels into a central object without a host or a server. The object is
// declared last and so destroyed first, while the view and the channels it may still call are
// alive.
class Adopting : public ::testing::Test {
protected:
    void SetUp() override { object.SetTradeView(&view); }

    // The account text and the records are given separately: the text names the account in the
    // list, while the fund account in record zero becomes the channel's key. Passing "A" with
    // 100200300 therefore keeps the two apart.
    std::optional<SAdoptedLogin> Adopt(const std::string& account, CRecordingChannel& channel,
                                       const std::vector<SKyvernAccountRecord>& records)
    {
        object.LoginParam().SetLoginKind("Z");
        object.LoginParam().SetAccount(account);
        object.LoginParam().SetPassword("123456");
        const std::vector<char> bytes = AnswerBytes(records);
        return object.AdoptLoggedInChannel(&channel, bytes.data(), static_cast<int>(records.size()));
    }
    // Until the posted notices reached the view.
    bool DeliveredNotices(int count)
    {
        // The notices are posted, so the view counts them only while messages are pumped; the wait
        // ends as soon as enough have arrived.
        return plat::PumpUntil([&] { return view.accountsChanged >= count; }, 10'000) == plat::WaitOutcome::Done;
    }

    CStandInTradeView view;
    CRecordingChannel a, b, again;
    CCorvanaObject object;
};

TEST_F(Adopting, TakesTheChannelUnderTheFundAccountOfRecordZeroAndMakesTheAccountCurrent)
{
    g_strLoginVersion = "V6.1";
    a.terminalInfo[0] = 'P';
    a.terminalInfo[1] = 'C';
    const auto adopted = Adopt("100200300", a, {AnswerRecord("1", "A100", 100200300), AnswerRecord("0", "S100", 7)});
    // Cleared before the assertion, which may leave the test early, because the global would
    // otherwise reach later tests.
    g_strLoginVersion.clear();
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->fundAccount, 100200300);
    EXPECT_EQ(object.GetCurrentChannel(), &a);
    EXPECT_TRUE(object.IsCurrentAccountLoggedIn());
    // The channel itself is asked each time, so a lost login shows at once although the account
    // stays current.
    a.loggedIn = FALSE;
    EXPECT_FALSE(object.IsCurrentAccountLoggedIn());
    EXPECT_EQ(object.GetCurrentAccount()->AccountText(), "100200300");
    EXPECT_EQ(object.GetCurrentAccount()->RecordCount(), 2);
    EXPECT_EQ(object.TerminalRecord().Text(terminal_field::kType), "PC");
    EXPECT_EQ(object.TerminalRecord().Text(terminal_field::kVersion), "V6.1");
    EXPECT_TRUE(DeliveredNotices(1));
}

// The count decides, not the buffer: a valid record with count 0 is refused just like a null
// pointer.
TEST_F(Adopting, ALoginAnswerWithoutRecordsGivesNoKeyAndTakesNothing)
{
    CRecordingChannel none;
    EXPECT_FALSE(object.AdoptLoggedInChannel(&none, nullptr, 0));
    const std::vector<char> bytes = AnswerBytes({AnswerRecord("1", "A100", 1)});
    EXPECT_FALSE(object.AdoptLoggedInChannel(&none, bytes.data(), 0));
    EXPECT_EQ(object.Channels().Count(), 0u);
    EXPECT_EQ(object.GetCurrentAccount(), nullptr);
}

TEST_F(Adopting, SwitchingTheAccountSwitchesTheChannelAndTellsTheMarketDataLink)
{
    ASSERT_TRUE(Adopt("A", a, {AnswerRecord("1", "A100", 100200300)}));
    // A fund account above 32 bits shows how the number is split for the market data link:
    // 0x1'0000'0002 arrives as low 2 and high 1.
    ASSERT_TRUE(Adopt("B", b, {AnswerRecord("1", "B100", 0x1'0000'0002)}));
    EXPECT_EQ(object.GetCurrentChannel(), &b);
    object.SetCurrAccSel(0);
    EXPECT_EQ(object.GetCurrentChannel(), &a);
    object.SetCurrAccSel(1);
    object.SetCurrAccSel(2);  // outside the list: nothing
    // Only the two valid selections are told; adopting B made it current without adding a pair,
    // and index 2 adds none either.
    EXPECT_EQ(view.fundIds, (std::vector<std::pair<DWORD, DWORD>>{{100200300, 0}, {2, 1}}));
    EXPECT_EQ(a.releases + b.releases, 0);
}

// Undoing the second login must bring back the first account with its channel, not merely remove
// the second.
TEST_F(Adopting, UndoingReleasesTheChannelAndRestoresTheAccountsAsTheyWere)
{
    ASSERT_TRUE(Adopt("A", a, {AnswerRecord("1", "A100", 100200300)}));
    const auto adopted = Adopt("B", b, {AnswerRecord("1", "B100", 100200400)});
    ASSERT_TRUE(adopted);
    object.UndoAdoptedLogin(*adopted);
    EXPECT_EQ(b.releases, 1);
    EXPECT_EQ(object.Accounts().Count(), 1);
    EXPECT_EQ(object.GetCurrentAccount()->AccountText(), "A");
    EXPECT_EQ(object.GetCurrentChannel(), &a);
    EXPECT_EQ(object.Channels().Count(), 1u);
}

// The pending channel has no account yet, but it is released along with the stored one.
TEST_F(Adopting, ReleasingTheChannelsEmptiesTheAccountsToo)
{
    ASSERT_TRUE(Adopt("A", a, {AnswerRecord("1", "A100", 100200300)}));
    object.Channels().SetPending(&b);
    object.ReleaseChannels();
    EXPECT_EQ(a.releases, 1);
    EXPECT_EQ(b.releases, 1);
    EXPECT_EQ(object.GetCurrentAccount(), nullptr);
    EXPECT_EQ(object.GetCurrentChannel(), nullptr);
}

// A block is an 8-byte header with the record count at offset 4, followed by the records. Two
// records of 414 bytes make 836 bytes in all, so 835 bytes are refused, and so are 7, which do not
// even hold the header. A refused block adds no account.
TEST_F(Adopting, ABlockOfRecordsIsTakenOnlyWhenItHoldsWhatItsCountSays)
{
    const std::vector<char> records = AnswerBytes({AnswerRecord("1", "A100", 1), AnswerRecord("0", "S100", 1)});
    std::vector<BYTE> block(8, 0);
    block[4] = 2;
    block.insert(block.end(), records.begin(), records.end());
    EXPECT_FALSE(object.AddLoginAccountBlock(std::span(block).first(block.size() - 1)));
    EXPECT_FALSE(object.AddLoginAccountBlock(std::span(block).first(7)));
    EXPECT_EQ(object.Accounts().Count(), 0);
    object.LoginParam().SetAccount("A");
    ASSERT_TRUE(object.AddLoginAccountBlock(block));
    EXPECT_EQ(object.GetCurrentAccount()->RecordCount(), 2);
}

}  // namespace
