#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/BusinessMenus.h"
#include "Business/Corvana/TradeView/CMyTreeCtrl.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Business/Corvana/TradeView/TabPageLayout.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Business/Corvana/TradeView/TreeImages.h"
#include "Platform/ProfileFile.h"
#include "Platform/WindowMessages.h"
#include "support/Waits.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tradeview_test {
namespace {

struct TabCase {
    const char* name;
    std::vector<int> widths;
    int width;
    STabRows expected;
};

const TabCase kTabCases[] = {
    {"threePagesInTwoRows",
     {45, 45, 45},
     100,
     {{FromEdges(0, 0, 50, 20), FromEdges(50, 0, 100, 20), FromEdges(0, 21, 100, 41)}, 42}},
    {"oneRowDropsTheRemainder",
     {33, 33, 33},
     100,
     {{FromEdges(0, 0, 33, 20), FromEdges(33, 0, 66, 20), FromEdges(66, 0, 99, 20)}, 21}},
    {"aLonePageIsWidened", {30}, 100, {{FromEdges(0, 0, 100, 20)}, 21}},
    {"aLonePageWiderThanTheWindowIsCut", {150}, 100, {{FromEdges(0, 0, 100, 20)}, 21}},
    {"aWidePageAfterANarrowOne", {30, 150}, 100, {{FromEdges(0, 0, 100, 20), FromEdges(0, 21, 100, 41)}, 42}},
    {"noPages", {}, 100, {{}, 0}},
};

class TabPageRows : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabPageRows, FollowTheRowRule)
{
    const TabCase& c = GetParam();
    EXPECT_EQ(LayoutTabRows(c.widths, c.width, 20), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tree, TabPageRows, ::testing::ValuesIn(kTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> TopLevelTexts(const CTabTreeWnd& tree)
{
    std::vector<std::string> texts;
    for (int i = 0; i < tree.Tree()->topLevelItemCount(); ++i)
        texts.push_back(tree.Tree()->topLevelItem(i)->text(0).toStdString());
    return texts;
}

std::vector<std::string> PageNames(const CTabTreeWnd& tree)
{
    std::vector<std::string> names;
    for (const STabPageItem& page : tree.Pages())
        names.push_back(page.name);
    return names;
}

std::string CurrentText(const CTabTreeWnd& tree)
{
    const QTreeWidgetItem* item = tree.Tree()->currentItem();
    return item != nullptr ? CTabTreeWnd::RelativePath(item) : std::string();
}

class FunctionTree : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        Register("\\股票\\买入", buy);
        Register("\\股票\\卖出", sell);
        Register("\\股票\\查询\\当日委托", orders);
        Register("\\基金\\场外基金", fund);
    }
    void LogIn() { (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0); }
    CTabTreeWnd& Tree() { return *tradeView->TreeWnd(); }

    std::shared_ptr<SBusinessLog> buy = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> sell = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> orders = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> fund = std::make_shared<SBusinessLog>();
};

TEST_F(FunctionTree, TheFirstLoginBuildsThePagesOnceByLoginKind)
{
    EXPECT_TRUE(Tree().Pages().empty());
    LogIn();
    LogIn();
    EXPECT_EQ(PageNames(Tree()), std::vector<std::string>({"股票", "债券", "基金"}));
    ASSERT_NE(Tree().GetCurTabPage(), nullptr);
    EXPECT_EQ(Tree().GetCurTabPage()->name, "股票");
    // The stock page of the conditional-order edition, nothing selected yet.
    EXPECT_EQ(TopLevelTexts(Tree())[4], "条件下单");
    EXPECT_EQ(buy->instances, 0);

    DestroyView();
    object->SetLoginTypeIndex(1);
    tradeView = new CTradeView(*object, {}, Profile());
    (void)tradeView->Create(frame.get(), 0);
    LogIn();
    EXPECT_EQ(PageNames(Tree()), std::vector<std::string>({"信用"}));
    EXPECT_EQ(TopLevelTexts(Tree()).front(), "担保品买入");

    // After a margin login the buy and sell buttons reach the collateral functions.
    const auto collateral = std::make_shared<SBusinessLog>();
    Register("\\信用\\担保品买入", collateral);
    Register("\\信用\\担保品卖出", collateral);
    tradeView->OnCommand(TradeViewCommandBuy);
    tradeView->OnCommand(TradeViewCommandSell);
    EXPECT_EQ(collateral->events, std::vector<std::string>({"new \\信用\\担保品买入#1", "create \\信用\\担保品买入#1",
                                                            "close \\信用\\担保品买入#1", "new \\信用\\担保品卖出#2",
                                                            "create \\信用\\担保品卖出#2"}));
}

TEST(BusinessMenus, TheConditionalOrderEntryFollowsTheProduct)
{
    const auto has = [](const std::vector<SMenuEntry>& menu, const std::string& text) {
        for (const SMenuEntry& e : menu)
            if (e.text == text)
                return true;
        return false;
    };
    EXPECT_TRUE(has(StockMenu(3), "条件下单"));
    EXPECT_FALSE(has(StockMenu(5), "条件下单"));
    EXPECT_EQ(StockMenu(5).size() + 1, StockMenu(3).size());
    EXPECT_EQ(BondMenu().back().children.size(), 9u);
    EXPECT_EQ(FundMenu().front().children.size(), 6u);
    EXPECT_EQ(CreditMenu().size(), 18u + 1 + 1 + 1 + 1 + 5);
}

// An arrow tells the side: the buy arrow only on buying entries, the sell arrow only on selling
// ones, at every depth of every product's stock menu.
TEST(BusinessMenus, ArrowsMatchTheSideOfTheirEntry)
{
    const std::function<void(const std::vector<SMenuEntry>&)> check = [&](const std::vector<SMenuEntry>& menu) {
        for (const SMenuEntry& e : menu) {
            if (e.image == menu_image::kBuy) {
                EXPECT_NE(e.text.find("买入"), std::string::npos) << e.text;
            }
            if (e.image == menu_image::kSell) {
                EXPECT_NE(e.text.find("卖出"), std::string::npos) << e.text;
            }
            check(e.children);
        }
    };
    for (const int product : {3, 5})
        check(StockMenu(product));
    check(BondMenu());
    check(FundMenu());
    check(CreditMenu());
}

TEST_F(FunctionTree, PathsAreFoundSegmentBySegment)
{
    LogIn();
    EXPECT_TRUE(Tree().SelectItemByPath("\\查询\\当日委托\\"));
    EXPECT_EQ(orders->instances, 1);
    EXPECT_EQ(tradeView->TitleBar()->Title(), "查询\\当日委托");

    // The second segment matches the group itself before its item of the same name.
    EXPECT_TRUE(Tree().SelectItemByPath("新股申购\\新股申购"));
    EXPECT_EQ(CurrentText(Tree()), "新股申购");

    // A missing segment selects nothing.
    EXPECT_FALSE(Tree().SelectItemByPath("查询\\不存在"));
    EXPECT_EQ(CurrentText(Tree()), "新股申购");

    // The empty path is the first item.
    EXPECT_TRUE(Tree().SelectItemByPath(""));
    EXPECT_EQ(CurrentText(Tree()), "买入");
    EXPECT_EQ(buy->instances, 1);
}

// The tree taking the focus with no current item (as the window is activated) makes its first
// item current without the investor choosing it: nothing opens.
TEST_F(FunctionTree, TheFocusAloneOpensNothing)
{
    LogIn();
    QTreeWidget* tree = Tree().Tree();
    ASSERT_EQ(tree->currentItem(), nullptr);
    const int opened = buy->instances;
    QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(tree, &focus);
    EXPECT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(buy->instances, opened);
    EXPECT_TRUE(presenter.Boxes().empty());
    // Chosen afterwards, the item that the focus made current opens.
    ASSERT_TRUE(Tree().SelectItemByPath(CTabTreeWnd::RelativePath(tree->currentItem())));
    EXPECT_EQ(buy->instances, opened + 1);
}

// A window opened from the tree, by a click or by its path, takes the keyboard on its first field
// the investor types into, past the fields that take no keys; a window without one, or opened by a
// walk through the tree with the keys, leaves it in the tree. Under a modal dialog the dialog
// keeps it.
TEST_F(FunctionTree, AWindowOpenedFromTheTreeTakesTheKeyboardOnItsFirstField)
{
    QLineEdit* first = nullptr;
    buy->fill = [&first](QWidget* window) {
        (new QLineEdit(window))->setReadOnly(true);
        (new QLineEdit(window))->setEnabled(false);
        new QComboBox(window);
        first = new QLineEdit(window);
        new QLineEdit(window);
    };
    LogIn();
    QWidget* main = tradeView->GetWidget()->window();
    main->activateWindow();
    ASSERT_TRUE(PumpUntilOrCap([&] { return QApplication::activeWindow() == main; }));
    QTreeWidget* tree = Tree().Tree();
    const auto click = [&](const char* text) {
        const QPoint at = tree->visualItemRect(Tree().FindTreeItem(tree->topLevelItem(0), text)).center();
        Mouse(tree->viewport(), MouseStep::Press, at);
        Mouse(tree->viewport(), MouseStep::Release, at);
    };
    click("买入");
    ASSERT_EQ(buy->instances, 1);
    EXPECT_EQ(QApplication::focusWidget(), first);
    click("卖出");
    ASSERT_EQ(sell->instances, 1);
    EXPECT_EQ(QApplication::focusWidget(), tree);
    // The title bar's 买入 selects the entry by its path.
    tradeView->OnCommand(TradeViewCommandBuy);
    ASSERT_EQ(buy->instances, 2);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Walking the tree with the keys goes on in the tree.
    click("卖出");
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(tree, &up);
    ASSERT_EQ(buy->instances, 3);
    EXPECT_EQ(QApplication::focusWidget(), tree);

    QDialog dialog(main);
    auto* typing = new QLineEdit(&dialog);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(PumpUntilOrCap([&] { return QApplication::activeWindow() == &dialog; }));
    typing->setFocus();
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\股票\\卖出", 0));
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\股票\\买入", 0));
    ASSERT_EQ(buy->instances, 4);
    EXPECT_EQ(QApplication::focusWidget(), typing);
}

TEST_F(FunctionTree, AnUnregisteredFunctionSaysSoAndKeepsTheOpenWindow)
{
    LogIn();
    ASSERT_TRUE(Tree().SelectItemByPath("买入"));
    ITradeBusiWnd* open = tradeView->ActiveBusinessWnd();
    presenter.AnswerNextBox(IDOK);
    EXPECT_TRUE(Tree().SelectItemByPath("撤单"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "没有找到此项业务对应的窗口！");
    EXPECT_EQ(tradeView->ActiveBusinessWnd(), open);
}

TEST_F(FunctionTree, OpenBusinessFunctionSwitchesPagesAndHandsOverTheItemData)
{
    EXPECT_FALSE(tradeView->OpenBusinessFunction("\\股票\\买入", 0));  // no pages before the login
    LogIn();
    EXPECT_TRUE(tradeView->OpenBusinessFunction("\\股票\\买入\\", 5));
    plat::ProcessPendingMessages();
    EXPECT_EQ(buy->itemData, std::vector<int>({5}));

    // Already the selected item: no new window, the data still arrives.
    EXPECT_TRUE(tradeView->OpenBusinessFunction("\\股票\\买入", 6));
    plat::ProcessPendingMessages();
    EXPECT_EQ(buy->instances, 1);
    EXPECT_EQ(buy->itemData, std::vector<int>({5, 6}));

    EXPECT_TRUE(tradeView->OpenBusinessFunction("\\基金\\场外基金", 0));
    EXPECT_EQ(Tree().GetCurTabPage()->name, "基金");
    EXPECT_EQ(TopLevelTexts(Tree()).front(), "场内基金");
    EXPECT_EQ(fund->instances, 1);
    EXPECT_EQ(tradeView->TitleBar()->PageCode(), 3);

    EXPECT_FALSE(tradeView->OpenBusinessFunction("\\基金\\没有", 0));
}

TEST_F(FunctionTree, ItemDataPostedToAWindowThatClosesIsFreedWithTheMessage)
{
    LogIn();
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\股票\\买入", 9));
    // The window goes before the message is delivered: nothing reads the record.
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\股票\\卖出", 0));
    plat::ProcessPendingMessages();
    EXPECT_TRUE(buy->itemData.empty());
    EXPECT_EQ(sell->itemData, std::vector<int>({0}));
}

TEST_F(FunctionTree, TabClicksChangeThePageOnlyWhenItIsAnother)
{
    LogIn();
    ASSERT_TRUE(Tree().SelectItemByPath("买入"));
    Mouse(&Tree(), MouseStep::Press, Tree().Pages()[0].rect.topLeft() + QPoint(1, 1));
    EXPECT_EQ(TopLevelTexts(Tree()).front(), "买入");
    EXPECT_EQ(buy->instances, 1);

    presenter.AnswerNextBox(IDOK);  // the bond page selects its first item, registered by nobody here
    Mouse(&Tree(), MouseStep::Press, Tree().Pages()[1].rect.topLeft() + QPoint(1, 1));
    EXPECT_EQ(Tree().GetCurTabPage()->name, "债券");
    EXPECT_EQ(TopLevelTexts(Tree()).front(), "债券买入");
}

TEST_F(FunctionTree, TitleBarCommandsSelectOnTheCurrentPage)
{
    LogIn();
    tradeView->OnCommand(TradeViewCommandSell);
    EXPECT_EQ(sell->instances, 1);
    tradeView->OnCommand(TradeViewCommandBuy);
    EXPECT_EQ(buy->instances, 1);
    tradeView->OnCommand(TradeViewCommandRefresh);
    EXPECT_EQ(buy->events.back(), "refresh \\股票\\买入#1");
    // The fund commands look for the OTC items on the current page: the stock page has none,
    // and says nothing.
    tradeView->OnCommand(TradeViewCommandFundPurchase);
    EXPECT_EQ(fund->instances, 0);
    EXPECT_TRUE(presenter.Boxes().empty());
}

// A tree width read from the profile (the view writes its width at every close) is where the tree
// starts: it still widens for the labels it would cut. A width dragged in this session stays.
TEST_F(FunctionTree, AWidthFromTheProfileWidensForTheLabelsAndADragStays)
{
    DestroyView();
    ASSERT_TRUE(plat::WriteProfileString(Profile(), "CTradeView", "LeftWndWidth", "60"));
    tradeView = new CTradeView(*object, {}, Profile());
    (void)tradeView->Create(frame.get(), 0);
    Resize(1024, 700);
    LogIn();
    const int labels = Tree().LabelsWidth();
    ASSERT_GT(labels, 60);
    EXPECT_EQ(Tree().width(), labels);
    tradeView->RecalcLayout(62);  // dragged to 62: the tree ends 2 pixels left of the release
    EXPECT_EQ(Tree().width(), 60);
    Resize(1000, 700);
    EXPECT_EQ(Tree().width(), 60);
}

// The tree's * key opens every item below the current group, its leaves too: the group shows an open
// folder, the leaves keep their own images, and a click closes the group again.
TEST_F(FunctionTree, TheStarKeyOpensTheGroupAndItsLeavesKeepTheirImages)
{
    LogIn();
    QTreeWidget* tree = Tree().Tree();
    QTreeWidgetItem* group = Tree().FindTreeItem(tree->topLevelItem(0), "盘后定价委托");
    ASSERT_NE(group, nullptr);
    const auto click = [&] {
        Mouse(tree->viewport(), MouseStep::Press, tree->visualItemRect(group).center());
        Mouse(tree->viewport(), MouseStep::Release, tree->visualItemRect(group).center());
    };
    click();
    click();
    ASSERT_EQ(tree->currentItem(), group);
    ASSERT_FALSE(group->isExpanded());
    QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
    QCoreApplication::sendEvent(tree, &star);
    EXPECT_TRUE(group->isExpanded());
    const auto image = [](int index) { return TreeImage(index).cacheKey(); };
    EXPECT_EQ(group->icon(0).cacheKey(), image(menu_image::kGroupOpen));
    ASSERT_EQ(group->childCount(), 2);
    for (int i = 0; i < group->childCount(); ++i)
        EXPECT_EQ(group->child(i)->icon(0).cacheKey(), image(menu_image::kSpecial)) << i;
    click();
    EXPECT_FALSE(group->isExpanded());
    EXPECT_EQ(group->icon(0).cacheKey(), image(menu_image::kGroupClosed));
    for (int i = 0; i < group->childCount(); ++i)
        EXPECT_EQ(group->child(i)->icon(0).cacheKey(), image(menu_image::kSpecial)) << i;
}

// 场外基金 opens its landing page and holds the OTC functions below it; the fund commands of the
// title bar open theirs, in view, and a click on the group brings the landing page back.
TEST_F(FunctionTree, TheOtcFundsKeepTheirLandingPageAndHoldEveryOtcFunction)
{
    const auto otc = std::make_shared<SBusinessLog>();
    for (const char* path : {"基金认购", "基金申购", "基金赎回"})
        Register(std::string("\\基金\\场外基金\\") + path, otc);
    LogIn();
    ASSERT_TRUE(tradeView->OpenBusinessFunction("\\基金\\场外基金", 0));
    EXPECT_EQ(fund->instances, 1);
    QTreeWidgetItem* group = Tree().Tree()->currentItem();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(CTabTreeWnd::RelativePath(group), "场外基金");
    std::vector<std::string> leaves;
    const std::function<void(const QTreeWidgetItem*)> collect = [&](const QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->childCount() == 0)
                leaves.push_back(CTabTreeWnd::RelativePath(item->child(i)));
            else
                collect(item->child(i));
    };
    collect(group);
    EXPECT_EQ(leaves, (std::vector<std::string>{
                          "场外基金\\基金认购", "场外基金\\基金申购", "场外基金\\基金赎回", "场外基金\\基金分红设置",
                          "场外基金\\基金撤单", "场外基金\\基金冷静期撤单", "场外基金\\基金开户信息\\基金开户",
                          "场外基金\\基金开户信息\\基金公司", "场外基金\\基金开户信息\\基金账号",
                          "场外基金\\场外基金查询\\基金份额查询", "场外基金\\场外基金查询\\基金代码查询",
                          "场外基金\\场外基金查询\\基金委托查询", "场外基金\\场外基金查询\\基金成交查询",
                          "场外基金\\场外基金查询\\基金冷静期查询"}));

    group->setExpanded(false);
    for (const auto& [command, path] : {std::pair{TradeViewCommandFundPurchase, "场外基金\\基金申购"},
                                        std::pair{TradeViewCommandFundSubscribe, "场外基金\\基金认购"},
                                        std::pair{TradeViewCommandFundRedeem, "场外基金\\基金赎回"}}) {
        tradeView->OnCommand(command);
        EXPECT_EQ(tradeView->TitleBar()->Title(), path);
        EXPECT_EQ(otc->events.back(), std::string("create \\基金\\") + path + "#" + std::to_string(otc->instances));
    }
    EXPECT_EQ(otc->instances, 3);
    EXPECT_TRUE(group->isExpanded());

    QTreeWidget* tree = Tree().Tree();
    Mouse(tree->viewport(), MouseStep::Press, tree->visualItemRect(group).center());
    Mouse(tree->viewport(), MouseStep::Release, tree->visualItemRect(group).center());
    EXPECT_EQ(fund->instances, 2);
    EXPECT_EQ(tradeView->TitleBar()->Title(), "场外基金");
    EXPECT_FALSE(group->isExpanded());
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace
}  // namespace tradeview_test
