/*
 * Checks the pre-embedded order records and the book that keeps them in a file. A record is turned
 * into fixed-size bytes, and the book's file is those records end to end. Load reads them, changes
 * work on entries by identity, and Save replaces the file; a file that could not be read whole is
 * first moved aside under a telling name. TakeNotice hands over what the user has to be told. Most
 * book tests work in their own temporary folder and compare whole files.
 */
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"

#include "support/HexBytes.h"
#include "support/TempFolder.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

SPreEmbedRecord Order(const char* code, int qty = 100)
{
    SPreEmbedRecord r;
    r.market = '1';
    pre_embed::SetText(r.stkcode, code);
    r.qty = qty;
    return r;
}

// A failed read fails the test, so an expected empty text stands for an empty file and not for a
// missing one.
std::string FileBytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(plat::ReadWholeFile(path, bytes));
    return bytes;
}

TEST(PreEmbedRecord, GoldenBytesWithZeroGaps)
{
    SPreEmbedRecord r;
    r.orderdate = 20261215;
    r.market = '1';
    pre_embed::SetText(r.secuid, "A123456789");
    r.fundid = 1234567890123;
    pre_embed::SetText(r.stkcode, "600000");
    pre_embed::SetText(r.stkname, "浦发");
    r.buyflag = 1;
    pre_embed::SetText(r.ordertype, "B");
    r.price = 10.5;
    r.qty = 300;
    r.priceunit = 10;
    pre_embed::SetText(r.stktype, "0");
    const std::string bytes = pre_embed::Serialize(r);
    // The record takes 120 bytes, numbers with the low byte first: the date 20261215 is 0x0135295f
    // and is stored as 5f293501. The 40-byte name begins at byte 41 and ends at 80; the three
    // bytes up to the next number at 84 are a gap, and have to be zero for equal records to give
    // equal files.
    EXPECT_EQ(ToHex(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()),
              "5f2935013100413132333435363738390000000000000000"
              "cb04fb711f010000363030303030000000c6d6b7a2000000"
              "000000000000000000000000000000000000000000000000"
              "000000000000000000000000010000004200000000000000"
              "00000000000025402c0100000a0000003000000000000000");
    const SPreEmbedRecord back = pre_embed::Deserialize(bytes.data());
    EXPECT_EQ(pre_embed::Text(back.stkname), "浦发");
    EXPECT_EQ(back.fundid, 1234567890123);
    EXPECT_EQ(back.price, 10.5);
}

TEST(PreEmbedRecord, TextsAreCutOnWholeGbkCharacters)
{
    // 39 ASCII bytes and then a double-byte character: its first half would be the 40th byte.
    SPreEmbedRecord r;
    // The field has 40 bytes and the last is kept for the terminator. 39 letters and a two-byte
    // character need 41, so the character is dropped whole.
    pre_embed::SetText(r.stkname, std::string(39, 'A') + "中");
    EXPECT_EQ(pre_embed::Text(r.stkname), std::string(39, 'A'));
    EXPECT_EQ(r.stkname[39], '\0');

    std::string gbk;
    for (int i = 0; i < 300; ++i)
        gbk += plat::Utf8ToGbk("错");
    ASSERT_EQ(gbk.size(), 600u);
    const std::string cut = pre_embed::CutErrorText(gbk);
    // 510 bytes are 255 whole two-byte characters. The next check looks for U+FFFD in UTF-8, the
    // sign that half a character was decoded.
    EXPECT_EQ(cut.size(), 510u);
    EXPECT_EQ(plat::GbkToUtf8(cut).find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(PreEmbedBook, FileHoldsWholeRecordsAndAMissingFileIsEmpty)
{
    TempFolder temp;
    CPreEmbedBook missing(temp.Path() + "none/");
    EXPECT_TRUE(missing.Load());
    EXPECT_TRUE(missing.Entries().empty());
    // The folder "none/" does not exist yet; saving the empty book creates it and writes an empty
    // file.
    EXPECT_EQ(missing.Save(), CPreEmbedBook::SaveResult::Saved);
    EXPECT_EQ(FileBytes(missing.FilePath()), "");

    const std::string bytes = pre_embed::Serialize(Order("600000")) + pre_embed::Serialize(Order("000001"));
    CPreEmbedBook book(temp.Path());
    ASSERT_TRUE(plat::WriteFileAtomic(book.FilePath(), bytes));
    ASSERT_TRUE(book.Load());
    ASSERT_EQ(book.Entries().size(), 2u);
    EXPECT_EQ(pre_embed::Text(book.Entries()[1].record.stkcode), "000001");
    EXPECT_EQ(book.TakeNotice(), "");
    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Saved);
    EXPECT_EQ(FileBytes(book.FilePath()), bytes);
}

// A file cut inside its last record gives the whole records before it and is told once. It is
// never written over: the save that writes the whole records first keeps it aside as it was,
// under a name that says why (an earlier one of that name stays), and says where; a save that
// fails leaves it where it is, for the next load to read again.
TEST(PreEmbedBook, AFileCutInsideItsLastRecordIsKeptAsideByTheSaveAndTold)
{
    TempFolder temp;
    // Two whole records and half of a third: 120 + 120 + 60 = 300 bytes.
    const std::string cut = pre_embed::Serialize(Order("600000")) + pre_embed::Serialize(Order("000001")) +
                            pre_embed::Serialize(Order("600036")).substr(0, 60);
    const std::string path = temp.File("YMD.dat");
    ASSERT_TRUE(plat::WriteFileAtomic(path + ".cut-short", "earlier"));
    ASSERT_TRUE(plat::WriteFileAtomic(path, cut));

    // The hook returns false just before the rename, which makes the save fail at its last step.
    CPreEmbedBook failing(temp.Path(), {}, {.beforeRename = [] { return false; }});
    ASSERT_TRUE(failing.Load());
    ASSERT_EQ(failing.Entries().size(), 2u);
    EXPECT_EQ(failing.Save(), CPreEmbedBook::SaveResult::Failed);
    EXPECT_EQ(FileBytes(path), cut);
    EXPECT_FALSE(std::filesystem::exists(path + ".cut-short-2"));
    EXPECT_NE(failing.TakeNotice().find("未能完整读取的预埋单文件仍在原处，未作改动：\r\n" + path), std::string::npos);

    CPreEmbedBook book(temp.Path());
    ASSERT_TRUE(book.Load());
    EXPECT_FALSE(book.ReadFailed());
    ASSERT_EQ(book.Entries().size(), 2u);
    EXPECT_EQ(pre_embed::Text(book.Entries()[1].record.stkcode), "000001");
    // The notice counts the two whole records. Taking it empties it, so the second call gives
    // nothing.
    EXPECT_EQ(book.TakeNotice(), "预埋单文件不完整（最后一条记录不全）：\r\n" + path +
                                     "\r\n其中完整的2条预埋单已读出；保存时，原文件先原样另存，不会被覆盖。");
    EXPECT_EQ(book.TakeNotice(), "");
    EXPECT_EQ(FileBytes(path), cut) << "kept where it is until a save replaces it";

    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Saved);
    // ".cut-short" is already taken by the earlier file, so the next free name gets the suffix -2.
    const std::string kept = path + ".cut-short-2";
    // The first 240 bytes are the two whole records; the half record lives on only in the file
    // kept aside.
    EXPECT_EQ(FileBytes(path), cut.substr(0, 240));
    EXPECT_EQ(FileBytes(kept), cut);
    EXPECT_EQ(FileBytes(path + ".cut-short"), "earlier");
    EXPECT_EQ(book.TakeNotice(), "原文件已原样保留为：\r\n" + kept + "\r\n当前的预埋单已写入新的文件。");
    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Saved);
    EXPECT_FALSE(std::filesystem::exists(path + ".cut-short-3")) << "a file read whole is not kept again";
}

TEST(PreEmbedBook, FailedReadWithholdsSavesUntilTheUserChangesTheBookAndKeepsTheFile)
{
    TempFolder temp;
    const std::string old = pre_embed::Serialize(Order("600000"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("YMD.dat"), old));
    // The reader passed in reports a failure although the file on disk is whole, so the test can
    // compare the file afterwards.
    CPreEmbedBook book(temp.Path(), [](const std::string&, std::string&) { return plat::EReadResult::Failed; });
    EXPECT_FALSE(book.Load());
    EXPECT_TRUE(book.ReadFailed());
    EXPECT_NE(book.TakeNotice().find(book.FilePath()), std::string::npos);
    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Withheld);
    EXPECT_EQ(FileBytes(book.FilePath()), old);

    // A change by the user lifts the hold. The new file has only the added order, because nothing
    // was loaded; the old one is kept under ".unreadable".
    book.Append(Order("000002"));
    EXPECT_FALSE(book.ReadFailed());
    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Saved);
    EXPECT_EQ(FileBytes(book.FilePath()), pre_embed::Serialize(Order("000002")));
    EXPECT_EQ(FileBytes(book.FilePath() + ".unreadable"), old);
    EXPECT_NE(book.TakeNotice().find(book.FilePath() + ".unreadable"), std::string::npos);
}

// A book larger than the reader takes is told unread and withholds the saves; the change that
// follows writes its new book only after the large file was kept aside whole, and says where.
TEST(PreEmbedBook, ABookOverTheCapIsKeptAsideBeforeAChangeIsWritten)
{
    TempFolder temp;
    const std::string path = temp.File("YMD.dat");
    // One record past the largest size the book reads.
    constexpr auto kOver = static_cast<std::uintmax_t>(CPreEmbedBook::kMaxFileBytes) + pre_embed::kRecordSize;
    ASSERT_TRUE(plat::WriteFileAtomic(path, pre_embed::Serialize(Order("600000"))));
    std::filesystem::resize_file(path, kOver);  // sparse: nothing past the first record is stored
    CPreEmbedBook book(temp.Path());
    EXPECT_FALSE(book.Load());
    EXPECT_TRUE(book.ReadFailed());
    const std::string told = book.TakeNotice();
    EXPECT_NE(told.find("文件超过256MB"), std::string::npos) << told;
    EXPECT_NE(told.find(path), std::string::npos) << told;
    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Withheld);

    // Save alone was withheld just before; a change made through ChangeAndSave is written, once
    // the large file has been moved aside.
    EXPECT_EQ(book.ChangeAndSave([&] { book.Append(Order("000002")); }), CPreEmbedBook::SaveResult::Saved);
    EXPECT_EQ(FileBytes(path), pre_embed::Serialize(Order("000002")));
    EXPECT_EQ(std::filesystem::file_size(path + ".too-large"), kOver);
    EXPECT_NE(book.TakeNotice().find(path + ".too-large"), std::string::npos);
}

TEST(PreEmbedBook, FailedWriteKeepsTheOldFile)
{
    TempFolder temp;
    const std::string old = pre_embed::Serialize(Order("600000"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("YMD.dat"), old));
    // Loading is not affected by the hook; only the save fails, and the old file must still be
    // there byte for byte.
    CPreEmbedBook book(temp.Path(), {}, {.beforeRename = [] { return false; }});
    ASSERT_TRUE(book.Load());
    book.Append(Order("000002"));
    EXPECT_EQ(book.Save(), CPreEmbedBook::SaveResult::Failed);
    EXPECT_EQ(FileBytes(book.FilePath()), old);
}

TEST(PreEmbedBook, IdentitiesSurviveRemovalsAndReplacement)
{
    TempFolder temp;
    CPreEmbedBook book(temp.Path());
    const auto a = book.Append(Order("600000"));
    const auto b = book.Append(Order("000001"));
    const auto c = book.Append(Order("600000", 200));
    // Removing the first entry moves the others up, but their ids stay. The last order is still
    // replaced and found by c, while the removed id a is refused.
    book.Remove({a});
    EXPECT_TRUE(book.Replace(c, Order("300001")));
    EXPECT_FALSE(book.Replace(a, Order("300002")));
    ASSERT_EQ(book.Entries().size(), 2u);
    EXPECT_EQ(book.Entries()[0].id, b);
    EXPECT_EQ(pre_embed::Text(book.Find(c)->record.stkcode), "300001");
}

TEST(PreEmbedBook, WindowsOfOneAccountShareTheBook)
{
    TempFolder temp;
    auto first = CPreEmbedBook::ForAccount(temp.Path(), "1001");
    auto second = CPreEmbedBook::ForAccount(temp.Path(), "1001");
    auto other = CPreEmbedBook::ForAccount(temp.Path(), "1002");
    ASSERT_TRUE(first && other);
    // Both calls give the same object, so an order appended through one window is seen by the
    // other and told to its subscriber without a reload.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    int told = 0;
    const int token = second->Subscribe([&] { ++told; });
    first->Append(Order("600000"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(second->Entries().size(), 1u);
    EXPECT_TRUE(other->Entries().empty());
    // The callback refers to the local counter, so it has to be taken off before the counter goes
    // out of scope.
    second->Unsubscribe(token);
    EXPECT_EQ(first->FilePath(), temp.Path() + "InfoCustom/1001/YMD.dat");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + "InfoCustom/1001"));
}

TEST(PreEmbedBook, HostileAccountTextsNameNoFolder)
{
    TempFolder temp;
    // Empty, dots only, path separators, a colon, a double dot inside and control characters are
    // each refused, so that an account text cannot lead out of its folder. A single dot inside a
    // name, as in "A1.2", is accepted.
    for (const char* text : {"", ".", "..", "../x", "a/b", "a\\b", "c:", "a..b", "a\tb", "a\x7f"}) {
        EXPECT_FALSE(CPreEmbedBook::AccountFolder(temp.Path(), text)) << text;
        EXPECT_EQ(CPreEmbedBook::ForAccount(temp.Path(), text), nullptr) << text;
    }
    EXPECT_EQ(CPreEmbedBook::AccountFolder("/app", "A1.2"), "/app/InfoCustom/A1.2/");
}

}  // namespace
