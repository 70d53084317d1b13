/*
 * Checks the list window that serves two menu paths, unexpired repos and standard bonds, with one
 * class and a different query function for each. Creating a scope already sends the first query; a
 * test then delivers text tables as its answer and reads the list, the row count, the export
 * button and the requests kept by the manager. An answer is addressed to the last request of its
 * function, so a page can be delivered only after the window has asked for it.
 */
#include "Business/Lumeno/QueryLists/CBondDataListView.h"
#include "Business/Lumeno/Subscription/BondListViewTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace bond_list_test;
using View = CBondDataListView;

struct Scope : BondListScope<View> {
    explicit Scope(const char* path)
        : BondListScope(path,
                        {Column("stkcode", "代码"), Column("stktype", "类别"), Column("status", "状态"),
                         Column("moneytype", "币种"), Column("market", "市场")},
                        std::unique_ptr<View>(static_cast<View*>(View::MakePrototype(path, true))))
    {
    }
    // Follows the view's own idea of its path, so AnswerPage looks for the request under the
    // function that path should have sent.
    [[nodiscard]] const char* Function() const { return view->IsUnexpiredRepos() ? "410545" : "410574"; }
    void AnswerPage(const std::string& table) const { Answer(Function(), table); }
};

// A page of count rows from first, each with its cursor.
std::string Page(int first, int count)
{
    // Codes are 204000 plus the row number and cursors are c plus the same number: Page(101, 30)
    // ends with code 204130 and cursor c130.
    std::string table = "stkcode,stktype,status,moneytype,market,poststr;";
    for (int i = first; i < first + count; ++i)
        table += std::to_string(204000 + i) + ",G,1,0,1,c" + std::to_string(i) + ";";
    return table;
}

TEST(BondDataListView, EachPathReadsItsStatusAndTheRepoTypes)
{
    // The third row holds a type, a status and a market without a name, to show that the raw code
    // is displayed instead.
    const std::string rows = "stkcode,stktype,status,moneytype,market,poststr;"
                             "204001,G,0,0,1,a;131810,6,1,0,0,b;204002,Z,2,0,9,c;";
    Scope repos(View::kUnexpiredReposPath);
    ASSERT_TRUE(repos.created);
    repos.AnswerPage(rows);
    EXPECT_EQ(repos.ColumnTexts(2), (std::vector<std::string>{"未交收", "已交收", "2"}));
    EXPECT_EQ(repos.ColumnTexts(1), (std::vector<std::string>{"国债质押回购", "企业回购", "Z"}));
    EXPECT_EQ(repos.ColumnTexts(3), (std::vector<std::string>{"人民币", "人民币", "人民币"}));
    // A market without a name shows its code.
    EXPECT_EQ(repos.ColumnTexts(4), (std::vector<std::string>{"上海A股", "深圳A股", "9"}));
    // Colours carry red in the low byte, so 0xFF0000 is blue.
    EXPECT_EQ(repos.List()->GetItemColor(0)->text, 0xFF0000u);

    Scope bonds(View::kStandardBondsPath);
    bonds.AnswerPage(rows);
    EXPECT_EQ(bonds.ColumnTexts(2), (std::vector<std::string>{"状态0", "状态1", "状态2"}));
    EXPECT_EQ(bonds.List()->GetItemColor(0)->text, 0x000000u);
    // Each scope has its own manager, so this counts only what the second window sent.
    EXPECT_EQ(bonds.manager.Count("410545"), 0u);
}

TEST(BondDataListView, TheListFillsOnceWhenTheLastPageIsIn)
{
    Scope scope(View::kUnexpiredReposPath);
    scope.AnswerPage(Page(1, 100));
    // A page of 100 rows counts as full, so the window asks again from the cursor of its last row
    // and keeps the list empty meanwhile.
    EXPECT_EQ(scope.manager.Count("410545"), 2u);
    EXPECT_EQ(RequestField(scope.manager.Last("410545")->text, "poststr"), "c100");
    EXPECT_EQ(scope.List()->GetItemCount(), 0);
    scope.AnswerPage(Page(101, 30));
    // Thirty rows are less than a page, so no third request follows and 100 + 30 rows are listed
    // together.
    EXPECT_EQ(scope.manager.Count("410545"), 2u);
    EXPECT_EQ(scope.List()->GetItemCount(), 130);
    EXPECT_EQ(scope.Text(View::kRowCount), "共130条");
    EXPECT_TRUE(scope.Item<QPushButton>(View::kOutput)->isEnabled());
    // The export holds the listed rows under the path's title.
    scope.Click(View::kOutput);
    EXPECT_EQ(scope.manager.exportName, "未到期回购查询");
    // One title row plus the 130 listed rows.
    ASSERT_EQ(scope.manager.exported.size(), 131u);
    EXPECT_EQ(scope.manager.exported[0][0], "代码");
    EXPECT_EQ(scope.manager.exported[130][0], "204130");
    // A refresh empties the list until its query is answered again; a full page followed by an
    // empty one ends the query too.
    scope.Click(View::kRefresh);
    EXPECT_EQ(scope.List()->GetItemCount(), 0);
    EXPECT_EQ(scope.manager.Count("410545"), 3u);
    scope.AnswerPage(Page(1, 100));
    EXPECT_EQ(scope.List()->GetItemCount(), 0);
    scope.AnswerPage("stkcode,stktype,status,moneytype,market,poststr;");
    // The full page caused one more request, the fourth in all, and its empty answer adds no row
    // to the 100.
    EXPECT_EQ(scope.manager.Count("410545"), 4u);
    EXPECT_EQ(scope.List()->GetItemCount(), 100);
    EXPECT_EQ(scope.Text(View::kRowCount), "共100条");
}

TEST(BondDataListView, NoRowGivesTheRedPlaceholderAndNoExport)
{
    Scope scope(View::kStandardBondsPath);
    scope.AnswerPage("stkcode,stktype,status,poststr;");
    EXPECT_EQ(scope.ColumnTexts(0), (std::vector<std::string>{"没有相应的查询信息！"}));
    EXPECT_EQ(scope.List()->GetItemColor(0)->text, 0x0000FFu);
    // The placeholder takes up a list row but is not counted.
    EXPECT_EQ(scope.Text(View::kRowCount), "共0条");
    EXPECT_FALSE(scope.Item<QPushButton>(View::kOutput)->isEnabled());
    EXPECT_FALSE(scope.view->AnswerList().MenuEntries()[1].enabled);
}

}  // namespace
