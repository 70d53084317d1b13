/*
 * Checks the two halves of CListLayoutStore: column layouts read from an XML file, and the user's
 * own layouts kept in a binary file. The XML tests vary the file's form, elements and size, then
 * look a layout up by its path. The binary tests store columns, save them, compare raw bytes and
 * load them into a second store; UserEntry builds entries by hand where the header must disagree
 * with the content. In both halves a null pointer from the lookup means that no layout is held.
 */
#include "Services/Settings/CListLayoutStore.h"

#include "Platform/GbkCodec.h"
#include "SettingsTestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

const std::string kSellList = "\\股票\\卖出";

// The raw string starts with a line feed, before the root element. Backslashes in it are literal,
// so the path here equals kSellList.
const std::string kLayouts = R"(
<DataList>
  <Function id="HOLD" path="\股票\卖出">
    <Field key="stkcode" width="70" format="0" sorttype="1">证券代码</Field>
    <Field key="stkbal" width="80" format="1" sorttype="0" default="0">股份余额</Field>
  </Function>
</DataList>
)";

void ExpectSellLayout(const CListLayoutStore& store)
{
    const SListColCfg* cfg = store.GetListLayout(kSellList);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->id, "HOLD");
    ASSERT_EQ(cfg->Count(), 2);
    EXPECT_EQ(cfg->items[0].title, "证券代码");
    EXPECT_EQ(cfg->items[0].key, "stkcode");
    EXPECT_EQ(cfg->items[0].width, 70);
    EXPECT_EQ(cfg->items[0].sortType, 1);
    EXPECT_EQ(cfg->items[1].format, 1);
    EXPECT_EQ(cfg->items[1].defaultText, "0");
}

struct FormCase {
    const char* name;
    std::string content;  // "enciphered" when empty: the plain text enciphered
    bool read;
};

// The start of the file decides its form: this declaration in any letter case, possibly after
// blanks, or a byte order mark means plain XML. Other content is taken as enciphered, so even a
// valid declaration with single quotes and no encoding gives no layout.
const FormCase kFormCases[] = {
    {"declaration", std::string(kDeclaration) + kLayouts, true},
    {"declarationInOtherCase", R"(<?XML VERSION="1.0" ENCODING="UTF-8"?>)" + kLayouts, true},
    {"byteOrderMark", "\xEF\xBB\xBF" + kLayouts, true},
    {"byteOrderMarkAndDeclaration", "\xEF\xBB\xBF" + std::string(kDeclaration) + kLayouts, true},
    {"blanksThenDeclaration", " \t  " + std::string(kDeclaration) + kLayouts, true},
    {"enciphered", "", true},
    // Neither form: deciphered whole, which turns plain XML into noise.
    {"plainWithoutDeclaration", kLayouts, false},
    {"otherDeclaration", R"(<?xml version='1.0'?>)" + kLayouts, false},
    {"tooShort", "\xEF\xBB\xBF", false},
};

class LayoutFileForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(LayoutFileForm, IsReadWhenPlainOrEnciphered)
{
    SettingsTestFolder folder;
    const std::string path = folder.SettingsFile("DataListCfg.xml");
    // An empty file cannot be a case of this table, as empty content selects the enciphered form.
    if (GetParam().content.empty())
        folder.WriteEncipheredBytes(path, std::string(kDeclaration) + kLayouts);
    else
        folder.WriteBytes(path, GetParam().content);
    CListLayoutStore store;
    store.LoadListLayouts(path);
    if (GetParam().read)
        ExpectSellLayout(store);
    else
        EXPECT_EQ(store.GetListLayout(kSellList), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, LayoutFileForm, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListLayouts, EncipheredFileNeedsTheDeploymentKey)
{
    SettingsTestFolder folder;
    const std::string path = folder.SettingsFile("DataListCfg.xml");
    folder.WriteEncipheredBytes(path, std::string(kDeclaration) + kLayouts);
    std::filesystem::remove(folder.SettingsFile("Deployment.ini"));
    CListLayoutStore store;
    store.LoadListLayouts(path);
    EXPECT_EQ(store.GetListLayout(kSellList), nullptr);
}

struct WalkCase {
    const char* name;
    const char* body;  // inside <DataList>
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// The path is looked at before the children. A Function with an empty path is passed over even
// when it has no child, whereas one with a path whose first child is missing or is not a Field
// stops the walk: after "b" fails, "c" is not reached although it is well formed. Layouts read
// before that point stay.
const WalkCase kWalkCases[] = {
    {"functionWithoutChildEndsTheWalk",
     R"(<Function path="a"><Field>A</Field></Function><Function path="b"/><Function path="c"><Field>C</Field></Function>)",
     {"a"},
     {"b", "c"}},
    {"firstChildNotFieldEndsTheWalk",
     R"(<Function path="a"><Field>A</Field></Function><Function path="b"><Col>B</Col></Function><Function path="c"><Field>C</Field></Function>)",
     {"a"},
     {"b", "c"}},
    {"emptyPathPassedOver",
     R"(<Function path=""/><Function><Field>x</Field></Function><Function path="a"><Field>A</Field></Function>)",
     {"a"},
     {""}},
    {"otherElementsPassedOver",
     R"(<Other path="z"><Field>z</Field></Other><!-- note --><Function path="a"><Field>A</Field></Function>)",
     {"a"},
     {"z"}},
    {"namesWithoutRegardToCase", R"(<FUNCTION path="a"><field>A</field></FUNCTION>)", {"a"}, {}},
};

class LayoutWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(LayoutWalk, FollowsTheTable)
{
    CListLayoutStore store;
    store.LoadListLayoutsFromContent(std::string(kDeclaration) + "<DataList>" + GetParam().body + "</DataList>");
    for (const std::string& p : GetParam().present)
        EXPECT_NE(store.GetListLayout(p), nullptr) << p;
    for (const std::string& p : GetParam().absent)
        EXPECT_EQ(store.GetListLayout(p), nullptr) << p;
}

INSTANTIATE_TEST_SUITE_P(Walk, LayoutWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListLayouts, ReadsColumnsByTheirRules)
{
    CListLayoutStore store;
    // Numbers take the leading digits, after blanks and a sign, and fall to 0 when there are none:
    // "12px" gives 12, "-3" gives -3, " 7" gives 7, "x1" gives 0, and so does an absent width. The
    // title is cut from 60 to 50 characters.
    store.LoadListLayoutsFromContent(std::string(kDeclaration) + R"(<datalist>
      <Function id="ABCDEFGHIJKLMNOPQRSTUVWXYZ" path="p">
        <Field width="12px" format="-3" sorttype="x1">)" +
                                     std::string(60, 'T') + R"(</Field>
        <Column key="second"></Column>
        <Field width=" 7"><b>inner</b></Field>
      </Function>
      <Function id="other" path="p"><Field>later</Field></Function>
    </datalist>)");
    const SListColCfg* cfg = store.GetListLayout("p");
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->id, "ABCDEFGHIJKLMNOPQRST");  // 20 bytes; the first Function of a path counts
    ASSERT_EQ(cfg->Count(), 3);                  // from the Field on, every element is a column
    EXPECT_EQ(cfg->items[0].title, std::string(50, 'T'));
    EXPECT_EQ(cfg->items[0].width, 12);
    EXPECT_EQ(cfg->items[0].format, -3);
    EXPECT_EQ(cfg->items[0].sortType, 0);
    EXPECT_EQ(cfg->items[1].key, "second");
    EXPECT_EQ(cfg->items[1].title, "");
    EXPECT_EQ(cfg->items[1].width, 0);
    EXPECT_EQ(cfg->items[2].width, 7);
    EXPECT_EQ(cfg->items[2].title, "");  // no text of its own
}

TEST(ListLayouts, ReadsAFileOfTenMebibytesAndNotOneByteMore)
{
    SettingsTestFolder folder;
    const std::string path = folder.SettingsFile("DataListCfg.xml");
    std::string content = std::string(kDeclaration) + kLayouts;
    // Blanks after the root element are allowed in XML, so the padding changes the size and
    // nothing else.
    content += std::string(CListLayoutStore::kMaxLayoutFileBytes - content.size(), ' ');
    folder.WriteBytes(path, content);
    CListLayoutStore store;
    store.LoadListLayouts(path);
    ExpectSellLayout(store);

    folder.WriteBytes(path, content + " ");
    // A new store, so the layout read above cannot answer for the larger file.
    CListLayoutStore over;
    over.LoadListLayouts(path);
    EXPECT_EQ(over.GetListLayout(kSellList), nullptr);
}

TEST(ListLayouts, BrokenXmlGivesNoLayout)
{
    CListLayoutStore store;
    // Function and DataList are not closed. The Field is whole, yet nothing is taken from a
    // document that fails to parse.
    store.LoadListLayoutsFromContent(std::string(kDeclaration) + "<DataList><Function path=\"a\"><Field>A</Field>");
    EXPECT_EQ(store.GetListLayout("a"), nullptr);
}

// The user file, entry by entry.
std::string UserEntry(std::string_view path, std::int32_t count, std::string_view id, int columns)
{
    // The path must fit the field in code-page bytes: a longer one would stretch the string and
    // push the header off its offset.
    std::string e(kUserLayoutPathBytes, '\0');
    const std::string gbk = plat::Utf8ToGbk(path);
    e.replace(0, gbk.size(), gbk);
    SListColCfg cfg;
    cfg.id = std::string(id);
    cfg.items.resize(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        cfg.items[static_cast<std::size_t>(i)].width = 10 + i;
    // The real columns are encoded first, then a header with the caller's count is laid over the
    // encoded one, so an entry can claim 0, -4 or 0x7FFFFFFF columns whatever it holds.
    std::string block = EncodeListColCfg(cfg);
    std::array<BYTE, kListColCfgHeaderSize> header{};
    WriteListColCfgHeader(count, id, header);
    block.replace(0, header.size(), reinterpret_cast<const char*>(header.data()), header.size());
    return e + block;
}

std::vector<SListColItem> Columns(int n, const char* title = "列")
{
    std::vector<SListColItem> columns(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        columns[static_cast<std::size_t>(i)].title = title;
        columns[static_cast<std::size_t>(i)].width = 50 + i;
    }
    return columns;
}

TEST(UserLayouts, SaveWritesPathFieldHeaderAndColumns)
{
    SettingsTestFolder folder;
    CListLayoutStore store;
    store.SetUserListLayout("\\股票\\卖出", Columns(2, "代码"));
    store.SetUserListLayout("\\empty", {});  // nothing stored
    const std::string path = folder.Program() + "DataListCfgUserSet.dat";
    ASSERT_TRUE(store.SaveUserListLayouts(path));

    const std::string bytes = SettingsTestFolder::ReadBytes(path);
    // One entry: a 256-byte path field, a 24-byte header and two columns of 162 bytes, 604 in all.
    // The second column starts at 280 + 162 = 442, and its width lies 50 bytes in, after the
    // title. Numbers are little-endian; the expected strings are given a length of 4 because they
    // contain zero bytes.
    ASSERT_EQ(bytes.size(), 256u + 24u + 2 * 162u);
    const std::string gbkPath = plat::Utf8ToGbk("\\股票\\卖出");
    EXPECT_EQ(bytes.substr(0, gbkPath.size()), gbkPath);
    EXPECT_EQ(bytes.substr(gbkPath.size(), 256 - gbkPath.size()), std::string(256 - gbkPath.size(), '\0'));
    EXPECT_EQ(bytes.substr(256, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.substr(280, 4), plat::Utf8ToGbk("代码"));
    EXPECT_EQ(bytes.substr(280 + 162 + 50, 4), std::string("\x33\0\0\0", 4));  // width 51

    CListLayoutStore loaded;
    loaded.LoadUserListLayouts(path);
    const SListColCfg* cfg = loaded.GetUserListLayout("\\股票\\卖出");
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(*cfg, *store.GetUserListLayout("\\股票\\卖出"));
}

TEST(UserLayouts, PathsThatShareAFieldAreSavedOnceAndReadBackAsSaved)
{
    // Characters the code page cannot hold become '?', and a path is cut at the field's end.
    const std::string longPath(300, 'p');
    // Both emoji paths become "\list\?", and the long paths agree in their first 255 bytes, which
    // leave one byte of the 256 for a closing zero. The file holds one entry for such a pair, and
    // the second path must win, with its two columns.
    const std::vector<std::pair<std::string, std::string>> collisions = {{"\\list\\\U0001F600", "\\list\\\U0001F601"},
                                                                         {longPath + "a", longPath + "b"}};
    for (const auto& [first, second] : collisions) {
        SettingsTestFolder folder;
        const std::string path = folder.Program() + "DataListCfgUserSet.dat";
        CListLayoutStore store;
        store.SetUserListLayout(first, Columns(1));
        store.SetUserListLayout(second, Columns(2));
        ASSERT_TRUE(store.SaveUserListLayouts(path));
        const std::string saved = SettingsTestFolder::ReadBytes(path);
        EXPECT_EQ(saved.size(), 256u + 24u + 2 * 162u) << second;

        CListLayoutStore loaded;
        loaded.LoadUserListLayouts(path);
        // The name under which the entry comes back: after the trip through the code page it is no
        // longer the path that was set.
        const std::string cutSecond = plat::GbkToUtf8(plat::Utf8ToGbkCut(second, 255));
        ASSERT_NE(loaded.GetUserListLayout(cutSecond), nullptr) << second;
        EXPECT_EQ(loaded.GetUserListLayout(cutSecond)->Count(), 2);
        ASSERT_TRUE(loaded.SaveUserListLayouts(path));
        EXPECT_TRUE(SettingsTestFolder::ReadBytes(path) == saved) << second;  // the same bytes again
    }
}

TEST(UserLayouts, ShortOrMissingFileLeavesTheLayoutsOfTheEarlierLogin)
{
    SettingsTestFolder folder;
    CListLayoutStore store;
    store.SetUserListLayout("earlier", Columns(1));
    const std::string path = folder.Program() + "DataListCfgUserSet.dat";

    store.LoadUserListLayouts(path);  // missing
    EXPECT_NE(store.GetUserListLayout("earlier"), nullptr);
    // Less than one 24-byte header counts as no file at all. From 24 bytes on the map is replaced,
    // even though a whole entry needs at least 256 + 24 = 280 bytes, so the 24-byte file below
    // empties it.
    for (const std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{23}}) {
        folder.WriteBytes(path, std::string(size, '\x01'));
        store.LoadUserListLayouts(path);
        EXPECT_NE(store.GetUserListLayout("earlier"), nullptr) << size;
    }
    // 24 bytes is a file to read: the map is replaced by what it holds (here nothing whole).
    folder.WriteBytes(path, std::string(24, '\x01'));
    store.LoadUserListLayouts(path);
    EXPECT_EQ(store.GetUserListLayout("earlier"), nullptr);
}

TEST(UserLayouts, ReadingStopsAtTheFirstEntryCutShort)
{
    SettingsTestFolder folder;
    const std::string path = folder.Program() + "DataListCfgUserSet.dat";
    // Entries with a count of 0 or below take up 280 bytes and are stepped over, so "c" behind
    // them is still read. The last entry, "d", needs 256 + 24 + 3 * 162 = 766 bytes but lacks one,
    // and is dropped without harm to the earlier ones.
    const std::string full = UserEntry("a", 2, "idA", 2) + UserEntry("skipped", 0, "", 0) + UserEntry("b", -4, "", 0) +
                             UserEntry("c", 1, "", 1) + UserEntry("a", 1, "again", 1);
    const std::string cut = UserEntry("d", 3, "", 3);
    folder.WriteBytes(path, full + cut.substr(0, cut.size() - 1));

    CListLayoutStore store;
    store.LoadUserListLayouts(path);
    ASSERT_NE(store.GetUserListLayout("a"), nullptr);
    EXPECT_EQ(store.GetUserListLayout("a")->id, "again");  // a later entry replaces
    EXPECT_NE(store.GetUserListLayout("c"), nullptr);
    EXPECT_EQ(store.GetUserListLayout("skipped"), nullptr);
    EXPECT_EQ(store.GetUserListLayout("b"), nullptr);
    EXPECT_EQ(store.GetUserListLayout("d"), nullptr);

    // A count far beyond the file asks for nothing it does not have.
    folder.WriteBytes(path, UserEntry("huge", 0x7FFFFFFF, "", 1));
    store.LoadUserListLayouts(path);
    EXPECT_EQ(store.GetUserListLayout("huge"), nullptr);
}

TEST(UserLayouts, ANewSaveKeepsTheIdOfTheRecordItReplaces)
{
    SettingsTestFolder folder;
    const std::string path = folder.Program() + "DataListCfgUserSet.dat";
    folder.WriteBytes(path, UserEntry("a", 1, "ID-A", 1));
    CListLayoutStore store;
    store.LoadUserListLayouts(path);
    // The new columns come without an id, so the one loaded from the file must be carried over; a
    // path with no earlier record gets an empty id.
    store.SetUserListLayout("a", Columns(3));
    store.SetUserListLayout("new", Columns(1));
    EXPECT_EQ(store.GetUserListLayout("a")->id, "ID-A");
    EXPECT_EQ(store.GetUserListLayout("a")->Count(), 3);
    EXPECT_EQ(store.GetUserListLayout("new")->id, "");
}

}  // namespace
