/*
 * Pins down the byte layout of policy group files and import files, and what their readers make of
 * damaged bytes. Small builders produce groups, heads and deliberately broken files; the tests
 * send them through GroupFileBytes or ImportFileBytes and back through ReadGroupFile or
 * ReadImportFile, with some expected bytes written out by hand. The group reader runs over a byte
 * vector, over a pool of spare groups and through a file window, and the results must agree. A
 * reader reports damage beside the records it read first, so both are checked.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordFixture.h"
#include "Platform/CFileWindow.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Where the first record starts: a 4-byte marker, the version text at 4 and the 4-byte count at
// 15, so 15 + 4 = 19. Import files share this head.
constexpr std::size_t kRecords = 19;
constexpr std::size_t kOneOrderRecord = kPolicyGroupHeadSize + kTradeSignalItemSize;

// Builds a bare head. The count is written as given and need not fit the records a caller appends,
// which is how the damaged files get their false counts.
std::vector<BYTE> Head(const char* version, DWORD count)
{
    std::vector<BYTE> file(kRecords, 0);
    PutHexAt(file, 0, "0f000000");
    PutTextAt(file, 4, version);
    SetField(std::span(file), RecordField<DWORD>{15}, count);
    return file;
}

std::vector<BYTE> FileOf(std::initializer_list<const SPolicyGroup*> groups)
{
    return GroupFileBytes(std::vector<const SPolicyGroup*>(groups));
}

STradeSignalItem ServerMarked(STradeSignalItem item)
{
    item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    return item;
}

TEST(PolicyGroupFile, IsTheHeadTheCountAndEachGroupByteForByte)
{
    // The fixture's Group sets the group number to -1 and stamps id and date into the order too,
    // so both values are expected a second time at the start of the order.
    SPolicyGroup group = Group(1, 93000123, 20261215, {SellItem("600000")});
    group.Set(policy_group_field::kMaxOrderFailedCount, 5);
    // The rest stays zero, so a stray byte outside the fields set here fails the comparison.
    // Numbers are little-endian: 93000123 is 0x058b11bb and is stored as bb 11 8b 05.
    std::vector<BYTE> expected(kRecords + kOneOrderRecord, 0);
    PutHexAt(expected, 0, "0f000000");
    PutTextAt(expected, 4, "2020.05.31");
    PutHexAt(expected, 15, "01000000");
    const std::size_t head = kRecords;
    PutHexAt(expected, head + 0, "ffffffff");   // group number -1
    PutHexAt(expected, head + 4, "bb118b05");   // group id 93000123
    PutHexAt(expected, head + 57, "5f293501");  // trade date 20261215
    PutHexAt(expected, head + 69, "0100");      // sell
    PutHexAt(expected, head + 71, "05");
    PutHexAt(expected, head + 285, "01000000");  // one order
    const std::size_t item = head + kPolicyGroupHeadSize;
    PutHexAt(expected, item + 0, "5f293501");
    PutHexAt(expected, item + 4, "bb118b05");
    PutTextAt(expected, item + 78, "600000");
    const std::vector<BYTE> file = FileOf({&group});
    EXPECT_TRUE(SameBytes(file, expected));

    std::vector<SPolicyGroup> read;
    ASSERT_TRUE(ReadGroupFile(file, read, false));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], group);
}

TEST(PolicyGroupFile, WritesOnlyGroupsThatPassTheSaveTest)
{
    // One order without the server mark is enough to keep a buy group: own has one, and mixed has
    // one beside a marked order. The sole order of rebuilt is marked, so that group is left out.
    const SPolicyGroup own = Group(0, 1, 20261215, {BuyItem("600000", 100000, 100)});
    const SPolicyGroup mixed = Group(0, 2, 20261215, {ServerMarked(BuyItem("600000", 1, 1)), BuyItem("000001", 1, 1)});
    const SPolicyGroup rebuilt = Group(0, 3, 20261215, {ServerMarked(BuyItem("600000", 1, 1))});
    // A marked sell group is still written when an extended fall-back entry has its second segment
    // set. The flag sits on entry 1, so looking at entry 0 alone would miss it. The same orders
    // under the repo kind are left out.
    SPolicyGroup pending = Group(1, 4, 20261215, {ServerMarked(SellItem("600000"))});
    ASSERT_TRUE(pending.Item(0)->SetCondCount(ESellCondition::ExtendedFallBack, 2));
    pending.Item(0)->Entry(ESellCondition::ExtendedFallBack, 1).Set(cond_entry_field::kEnabled, 1);
    pending.Item(0)->Entry(ESellCondition::ExtendedFallBack, 1).Set(ext_fall_back_field::kSecondSegment, 1);
    SPolicyGroup pendingRepo = pending;
    pendingRepo.Set(policy_group_field::kGroupKind, static_cast<BYTE>(EGroupKind::Repo));
    // A copy of own, id 1 included, so it is recognised by its deleted flag when read back and not
    // by its id.
    SPolicyGroup deleted = own;
    deleted.Set(policy_group_field::kDeleted, 1);
    const SPolicyGroup empty;

    const std::vector<BYTE> file = FileOf({&own, &mixed, &rebuilt, &pending, &pendingRepo, &deleted, &empty});
    // Seven groups go in; own, mixed, pending and deleted are written. A count of 7 would send the
    // reader past the last record.
    EXPECT_EQ(GetField(std::span<const BYTE>(file), RecordField<DWORD>{15}), 4u) << "the count covers what is written";
    std::vector<SPolicyGroup> read;
    ASSERT_TRUE(ReadGroupFile(file, read, true));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].Get(policy_group_field::kGroupId), 1);
    EXPECT_EQ(read[1].Get(policy_group_field::kGroupId), 2);
    EXPECT_EQ(read[2].Get(policy_group_field::kGroupId), 4);
    EXPECT_EQ(read[3].Get(policy_group_field::kDeleted), 1) << "deleted groups are written like any other";
    std::vector<SPolicyGroup> live;
    ASSERT_TRUE(ReadGroupFile(file, live, false));
    EXPECT_EQ(live.size(), 3u) << "and dropped when read for the store";
}

// A load reads its file over the groups of the load before: nothing of theirs may show through,
// whatever number of orders they held, and a record that is not kept leaves its group spare.
TEST(PolicyGroupFile, ReadOverSpareGroupsGivesWhatAFreshReadGives)
{
    const SPolicyGroup one = Group(0, 1, 20261215, {BuyItem("600000", 100000, 100)});
    const SPolicyGroup three = Group(1, 2, 20261215, {SellItem("600001"), SellItem("600002"), SellItem("600003")});
    const SPolicyGroup two = Group(1, 3, 20261215, {SellItem("600004"), SellItem("600005")});
    SPolicyGroup deleted = Group(1, 4, 20261215, {SellItem("600006"), SellItem("600007")});
    deleted.Set(policy_group_field::kDeleted, 1);
    // Read over groups of 1 order (fits), 2 (too few for three), 15 (far too many for two) and 4.
    const std::vector<BYTE> file = FileOf({&one, &three, &two, &deleted});
    std::vector<SPolicyGroup> fresh;
    ASSERT_TRUE(ReadGroupFile(file, fresh, false));
    ASSERT_EQ(fresh.size(), 3u);

    std::vector<std::unique_ptr<SPolicyGroup>> spare;
    // Spare groups are taken from the back of the list, so the sizes are met in reverse and the
    // first group is not touched. Id 90, date 20261214 and number 77 occur in none of the records,
    // so a leftover would show.
    for (const std::size_t orders : {1, 4, 15, 2, 1}) {
        SPolicyGroup old = Group(0, 90, 20261214, {});
        old.Set(policy_group_field::kGroupNo, 77);
        for (std::size_t i = 0; i < orders; ++i)
            ASSERT_TRUE(old.AddItem(BuyItem("000001", 5, 5)));
        spare.push_back(std::make_unique<SPolicyGroup>(std::move(old)));
    }
    std::vector<std::unique_ptr<SPolicyGroup>> read;
    EFileDamage damage = EFileDamage::Unreadable;
    ASSERT_TRUE(ReadGroupFile(file, read, spare, false, &damage));
    EXPECT_EQ(damage, EFileDamage::None);
    ASSERT_EQ(read.size(), fresh.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(*read[i], fresh[i]) << i;
    // Five spares less the three that now hold kept groups. The deleted record was read into a
    // fourth before it was dropped, and that group went back to the end of the list.
    ASSERT_EQ(spare.size(), 2u);
    EXPECT_EQ(spare.back()->Get(policy_group_field::kDeleted), 1) << "the deleted record's group is spare again";
}

TEST(PolicyGroupFile, OlderVersionOrdersBecomeCurrentOnesWithTheirCountNibbles)
{
    // An order of this version takes 1430 bytes and is laid out by hand, since the writer produces
    // the current version. The group head before it has the current size.
    std::vector<BYTE> file = Head("2019.05.23", 1);
    std::vector<BYTE> head(kPolicyGroupHeadSize, 0);
    PutHexAt(head, 69, "0100");
    PutHexAt(head, 285, "01000000");
    std::vector<BYTE> item(1430, 0);
    PutTextAt(item, 78, "600000");
    PutHexAt(item, 108, "e803000000000000");   // bytes the older format did not hold as a quantity
    PutHexAt(item, 284, "01000000f4010000");   // stop loss in use, line 500
    PutHexAt(item, 1196, "0100000003000000");  // overtime in use, 3 periods
    PutHexAt(item, 1414, "0700");
    file.insert(file.end(), head.begin(), head.end());
    file.insert(file.end(), item.begin(), item.end());

    std::vector<SPolicyGroup> read;
    ASSERT_TRUE(ReadGroupFile(file, read, false));
    ASSERT_EQ(read.size(), 1u);
    const STradeSignalItem& order = *read[0].Item(0);
    // The test writes no counts into the order. They follow from the in-use flags: stop loss and
    // overtime are flagged and get 1, take profit is not and gets 0.
    EXPECT_EQ(order.RawCondCount(ESellCondition::StopLoss), 1);
    EXPECT_EQ(order.RawCondCount(ESellCondition::Overtime), 1);
    EXPECT_EQ(order.RawCondCount(ESellCondition::TakeProfit), 0);
    // The bytes at 108 read as 1000 (0x3e8), and must not be taken over as the quantity.
    EXPECT_EQ(order.Get(stock_sell_field::kSellQty), 0);
    EXPECT_EQ(order.Entry(ESellCondition::StopLoss, 0).Get(stop_loss_field::kLine), 500);
    EXPECT_EQ(order.Entry(ESellCondition::Overtime, 0).Get(overtime_field::kHoldPeriods), 3);
    EXPECT_EQ(order.Get(signal_item_field::kDependPolicyId), 7);
    EXPECT_EQ(order.Text(signal_item_field::kStockCode), "600000");
}

struct DamageCase {
    const char* name;
    std::vector<BYTE> file;
    EFileDamage damage;
    std::size_t groups;  // the whole records before the damage
};

// Appends the same group twice, the second time with its count field set to itemCount. That adds
// no orders, so 16 or 0 makes a record whose count contradicts its contents. The tail beyond keep
// is then cut off; min prevents padding with zeros when keep is larger than the file.
std::vector<BYTE> Damaged(const char* version, DWORD count, std::size_t keep, std::size_t itemCount = 1)
{
    std::vector<BYTE> file = Head(version, count);
    SPolicyGroup group = Group(1, 5, 20261215, {SellItem("600000")});
    AppendPolicyGroup(group, file);
    group.Set(policy_group_field::kItemCount, itemCount);
    AppendPolicyGroup(group, file);
    file.resize(std::min(file.size(), keep));
    return file;
}

std::vector<DamageCase> DamageCases()
{
    const std::size_t whole = kRecords + 2 * kOneOrderRecord;
    // A count of 0 before two records is no damage, so bytes past the count are ignored here,
    // unlike in an import file. A cut at 17 leaves two of the count's four bytes and is reported
    // as cut short, not as a bad head. A count over the cap is refused before a record is taken,
    // while 3 counted and 2 present still gives both.
    return {
        {"whole", Damaged("2020.05.31", 2, whole), EFileDamage::None, 2},
        {"countZero", Damaged("2020.05.31", 0, whole), EFileDamage::None, 0},
        {"empty", {}, EFileDamage::BadHead, 0},
        {"foreignVersion", Damaged("2020.05.30", 2, whole), EFileDamage::BadHead, 0},
        {"headWithoutCount", Damaged("2020.05.31", 2, 17), EFileDamage::CutShort, 0},
        {"countPastTheCap", Damaged("2020.05.31", 10'001, whole), EFileDamage::TooManyGroups, 0},
        {"countFourBillion", Damaged("2020.05.31", 4'000'000'000u, whole), EFileDamage::TooManyGroups, 0},
        {"countPastTheEnd", Damaged("2020.05.31", 3, whole), EFileDamage::CutShort, 2},
        {"recordCutInItsOrder", Damaged("2020.05.31", 2, whole - 10), EFileDamage::CutShort, 1},
        {"recordCutInItsHeader", Damaged("2020.05.31", 2, kRecords + kOneOrderRecord + 100), EFileDamage::CutShort, 1},
        {"sixteenOrders", Damaged("2020.05.31", 2, whole, 16), EFileDamage::BadRecord, 1},
        {"noOrders", Damaged("2020.05.31", 2, whole, 0), EFileDamage::BadRecord, 1},
    };
}

class PolicyGroupFileDamage : public ::testing::TestWithParam<DamageCase> {};

// Nothing is made up for missing bytes: a damaged file gives its whole records before the
// damage, and says what the damage is; read from the file through a window narrower than one
// record, or one holding several, it gives the same.
TEST_P(PolicyGroupFileDamage, ReadsTheWholeRecordsAndNamesTheDamage)
{
    const DamageCase& c = GetParam();
    std::vector<SPolicyGroup> read;
    EFileDamage damage = EFileDamage::Unreadable;
    EXPECT_EQ(ReadGroupFile(c.file, read, true, &damage), c.damage == EFileDamage::None);
    EXPECT_EQ(damage, c.damage);
    ASSERT_EQ(read.size(), c.groups);
    for (const SPolicyGroup& group : read)
        EXPECT_EQ(group.ItemCount(), 1u);

    TempFolder folder;
    const std::string path = folder.File("PolicyGroup-20261215.dat");
    ASSERT_TRUE(
        plat::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(c.file.data()), c.file.size())));
    for (const std::size_t width : {std::size_t{1000}, 3 * kOneOrderRecord}) {
        plat::CFileWindow window(width);
        ASSERT_EQ(window.Open(path, 1u << 20), plat::EReadResult::Read);
        std::vector<std::unique_ptr<SPolicyGroup>> fromFile;
        std::vector<std::unique_ptr<SPolicyGroup>> spare;
        EFileDamage fileDamage = EFileDamage::Unreadable;
        EXPECT_EQ(ReadGroupFile(window, fromFile, spare, true, &fileDamage), c.damage == EFileDamage::None);
        // Finish judges the reading of the file and not its contents, so it reports success for
        // the damaged cases too, even where the group reader stopped early.
        EXPECT_EQ(window.Finish(), plat::EReadResult::Read);
        EXPECT_EQ(fileDamage, c.damage) << width;
        ASSERT_EQ(fromFile.size(), read.size()) << width;
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(*fromFile[i], read[i]) << width << ": group " << i;
    }
}

// The case names become test name suffixes, so GoogleTest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PolicyGroupFileDamage, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The length is taken before the body is moved away; afterwards it would no longer be that of the
// body. The non-zero reserved byte lets comparisons show that the reserved part is carried along.
SPolicyGroupImportRecord Import(std::int32_t id, DWORD date, std::vector<BYTE> body)
{
    SPolicyGroupImportRecord record;
    record.head.groupId = id;
    record.head.tradeDate = date;
    record.head.bodyLength = static_cast<DWORD>(body.size());
    record.head.reserved[0] = 0x5a;
    record.body = std::move(body);
    return record;
}

TEST(PolicyGroupImportFile, IsTheHeadAndEachRecordByteForByte)
{
    const SPolicyGroupImportRecord a = Import(7, 20261215, {1, 2, 3});
    const std::vector<const SPolicyGroupImportRecord*> records{&a};
    std::vector<BYTE> expected = Head("2019.05.23", 1);
    // A record is a 92-byte head and its body, so this file ends at 19 + 92 + 3 = 114. The record
    // head opens with id, date and body length, 4 bytes each, and the reserved part follows at 12.
    expected.resize(kRecords + 92 + 3, 0);
    PutHexAt(expected, kRecords, "070000005f29350103000000");
    PutHexAt(expected, kRecords + 12, "5a");
    PutHexAt(expected, kRecords + 92, "010203");
    const std::vector<BYTE> file = ImportFileBytes(records);
    EXPECT_TRUE(SameBytes(file, expected));
    std::vector<SPolicyGroupImportRecord> read;
    ASSERT_TRUE(ReadImportFile(file, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], a);
}

TEST(PolicyGroupImportFile, ReadsTheCompleteRecordsUpToTheEndOfTheBytes)
{
    const SPolicyGroupImportRecord a = Import(7, 20261215, {1, 2, 3});
    // Without a body the record still takes a 92-byte head in the file and one place in the count,
    // which matters for the offsets and the short count below.
    const SPolicyGroupImportRecord none = Import(8, 20261215, {});
    const SPolicyGroupImportRecord b = Import(9, 20261215, {4, 5});
    const std::vector<BYTE> file = ImportFileBytes(std::vector{&a, &none, &b});

    std::vector<SPolicyGroupImportRecord> read;
    ASSERT_TRUE(ReadImportFile(file, read));
    ASSERT_EQ(read.size(), 2u) << "a record without a body is passed over";
    EXPECT_EQ(read[1], b);

    // A count past the end: the records there are read, reading stops at the end, and the file
    // is cut short.
    std::vector<BYTE> hugeCount = file;
    SetField(std::span(hugeCount), RecordField<DWORD>{15}, 4'000'000'000u);
    read.clear();
    EFileDamage damage = EFileDamage::None;
    EXPECT_FALSE(ReadImportFile(hugeCount, read, &damage));
    EXPECT_EQ(damage, EFileDamage::CutShort);
    EXPECT_EQ(read, (std::vector{a, b}));

    // A body longer than the rest, or a file cut inside a record: the records before it.
    std::vector<BYTE> longBody = file;
    // The head of b comes after the file head, a's 92 + 3 bytes and the bare head of the empty
    // record: 19 + 95 + 92 = 206. Its length field is at 214, and 3 there asks for one byte more
    // than the 2 that are left.
    const std::size_t lastHead = kRecords + 92 + 3 + 92;
    SetField(std::span(longBody), RecordField<DWORD>{lastHead + 8}, 3u);
    std::vector<BYTE> cut(file.begin(), file.end() - 1);
    std::vector<BYTE> cutInHead(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(lastHead + 91));
    for (const auto& damaged : {longBody, cut, cutInHead}) {
        read.clear();
        damage = EFileDamage::None;
        EXPECT_FALSE(ReadImportFile(damaged, read, &damage));
        EXPECT_EQ(damage, EFileDamage::CutShort);
        EXPECT_EQ(read, std::vector{a});
    }

    // A count short of the records: the count's records, and the rest is told, not dropped.
    std::vector<BYTE> shortCount = file;
    // A count of 2 is used up by a and the empty record, so b is not read. The damage variable
    // still holds CutShort from the loop, so PastCount has to come from this call.
    SetField(std::span(shortCount), RecordField<DWORD>{15}, 2u);
    read.clear();
    EXPECT_FALSE(ReadImportFile(shortCount, read, &damage));
    EXPECT_EQ(damage, EFileDamage::PastCount);
    EXPECT_EQ(read, std::vector{a});

    std::vector<BYTE> foreign = file;
    // A version that group files accept is still foreign to an import file.
    PutTextAt(foreign, 4, "2020.05.31");
    EXPECT_FALSE(ReadImportFile(foreign, read, &damage));
    EXPECT_EQ(damage, EFileDamage::BadHead);
    EXPECT_FALSE(ReadImportFile({}, read));
}

}  // namespace
