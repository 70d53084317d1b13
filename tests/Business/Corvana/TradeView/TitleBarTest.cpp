#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Business/Corvana/TradeView/TitleBarLayout.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Platform/Widgets/Fonts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace tradeview_test {
namespace {

TEST(TitleBarLayout, NarrowBarDropsTheButtonsFromTheCross)
{
    STitleBarButtons b = InitialTitleBarButtons();
    // At 96 dpi: gap 5, buttons 20 high from y 5. The stock buttons and refresh end at 234; the
    // trial pass from 244 reaches 多账号 at 322, and with the selector's 200 it passes 500.
    LayoutTitleBar(b, FromEdges(0, 0, 500, 30), 96);
    EXPECT_EQ(b.window[0].rect, FromEdges(422, 5, 456, 25));
    EXPECT_EQ(b.window[1].rect, FromEdges(461, 5, 495, 25));
    for (std::size_t i = 2; i < b.window.size(); ++i)
        EXPECT_EQ(b.window[i].rect, QRect()) << i;
    EXPECT_EQ(b.accountSelector, QRect());
    // The title band runs from the refresh button to 锁定.
    EXPECT_EQ(TitleBand(b, FromEdges(0, 0, 500, 30), 96), FromEdges(239, 0, 417, 30));
}

TEST(TitleBarLayout, WideBarAt96And120)
{
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        const int g = dpi * 5 / 96;
        const int h = dpi * 20 / 96;
        const int text = dpi * 34 / 96;
        const int wide = dpi * 44 / 96;
        const int icon = dpi * 20 / 96;
        const int right = 1000;
        STitleBarButtons b = InitialTitleBarButtons();
        LayoutTitleBar(b, FromEdges(0, 0, right, dpi * 30 / 96), dpi);
        // From the right edge: cross, rectangle, minus, 多账号, the selector, 系统, 锁定.
        int xr = right - g;
        for (int i = 5; i >= 0; --i) {
            const int w = i >= 3 ? icon : i == 2 ? wide : text;
            EXPECT_EQ(b.window[static_cast<std::size_t>(i)].rect, FromEdges(xr - w, g, xr, g + h)) << i;
            xr -= w + g;
            if (i == 2) {
                // The selector's room scales with the dpi.
                const int room = dpi * 200 / 96;
                EXPECT_EQ(b.accountSelector, FromEdges(xr - room + g, g, xr, g + h));
                xr -= room;
            }
        }
        // The stock buttons and refresh from the left, the test button left of 锁定.
        EXPECT_EQ(b.stock[0].rect, FromEdges(g, g, g + text, g + h));
        EXPECT_EQ(b.refresh.rect.left(), g + 5 * (text + g));
        EXPECT_EQ(RightEdge(b.test.rect), b.window[0].rect.left() - g);
    }
}

// The title in its band: every character 10 pixels wide in the title font and 8 in the button
// font, whose lines are 12 high.
TEST(TitleBarLayout, TheTitleShowsWholeOnOneOrTwoLinesOrCutAtItsEnd)
{
    const TitleTextWidth width = [](const QString& text, bool small) {
        return static_cast<int>(text.size()) * (small ? 8 : 10);
    };
    const QString title = QStringLiteral("盘后固定价格买入");  // 8 characters
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* name;
        int width;
        int height;
        STitleText shown;
    };
    const Case cases[] = {
        {"wholeOnOneLine", 80, 30, {{title}, false, false}},
        {"twoLinesInTheSmallerFont", 32, 30, {{QStringLiteral("盘后固定"), QStringLiteral("价格买入")}, true, false}},
        {"tooLowForTwoLines", 60, 23, {{QStringLiteral("盘后固定价") + ellipsis}, false, true}},
        {"tooNarrowForTwoLines", 31, 30, {{QStringLiteral("盘后") + ellipsis}, false, true}},
        {"roomForTheEllipsisAlone", 12, 30, {{ellipsis}, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitTitle(title, QRect(0, 0, c.width, c.height), 12, width), c.shown);
    }
    // An odd count puts the longer half first; an empty title shows nothing.
    EXPECT_EQ(FitTitle(QStringLiteral("成交汇总查询单"), QRect(0, 0, 40, 30), 12, width).lines,
              (std::vector<QString>{QStringLiteral("成交汇总"), QStringLiteral("查询单")}));
    EXPECT_TRUE(FitTitle(QString(), QRect(0, 0, 40, 30), 12, width).lines.empty());
}

using TitleBar = TradeViewFixture;

// On a bar that leaves the title less than its width, the title the bar draws is whole on two lines
// or cut at its end, and a cut one is whole in the tooltip over the band.
TEST_F(TitleBar, ATitleTooLongForTheBandIsWholeOnTwoLinesOrInTheTooltip)
{
    CTradeTitleBar& bar = *tradeView->TitleBar();
    bar.OnPageChanged(0);
    bar.SetTitle("其他业务\\新股申购中签顺序设置");
    bar.OnBusiWndOpening(true);
    const QFontMetrics title(bar.TitleFont());
    const QFontMetrics small(bar.ButtonFont());
    const QString whole = QStringLiteral("新股申购中签顺序设置");
    for (const int width : {1600, 700, 560, 520}) {
        SCOPED_TRACE(width);
        bar.resize(width, 30);
        bar.RecalcLayout();
        const QRect band = TitleBand(bar.Buttons(), bar.rect(), 96);
        const STitleText shown = bar.TitleText();
        ASSERT_FALSE(shown.lines.empty());
        for (const QString& line : shown.lines)
            EXPECT_LE((shown.small ? small : title).horizontalAdvance(line), band.width()) << line.toStdString();
        if (shown.cut) {
            EXPECT_TRUE(shown.lines.front().endsWith(QChar(0x2026)));
            EXPECT_TRUE(whole.startsWith(shown.lines.front().chopped(1)));
            EXPECT_EQ(bar.TitleTip(), whole);
        } else {
            EXPECT_EQ(shown.lines.size() == 1 ? shown.lines.front() : shown.lines.front() + shown.lines.back(), whole);
            EXPECT_TRUE(bar.TitleTip().isEmpty());
        }
    }
    // A wide bar shows it whole on one line.
    bar.resize(1600, 30);
    bar.RecalcLayout();
    EXPECT_EQ(bar.TitleText().lines, std::vector<QString>{whole});
}

// The investor rests the mouse on a cut title and reads it whole in a tooltip; a title shown
// whole brings none.
TEST_F(TitleBar, HoveringACutTitleShowsItWholeInATooltip)
{
    CTradeTitleBar& bar = *tradeView->TitleBar();
    bar.OnPageChanged(0);
    bar.SetTitle("其他业务\\新股申购中签顺序设置");
    bar.OnBusiWndOpening(true);
    const auto hover = [&bar] {
        const QPoint at = TitleBand(bar.Buttons(), bar.rect(), 96).center();
        QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
        QCoreApplication::sendEvent(&bar, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    bar.resize(1600, 30);
    bar.RecalcLayout();
    ASSERT_FALSE(bar.TitleText().cut);
    EXPECT_EQ(hover().toStdString(), "");
    bar.resize(520, 30);
    bar.RecalcLayout();
    ASSERT_TRUE(bar.TitleText().cut);
    EXPECT_EQ(hover().toStdString(), "新股申购中签顺序设置");
    QToolTip::hideText();
}

TEST_F(TitleBar, PageButtonsFollowThePageAndTheOpenWindow)
{
    CTradeTitleBar& bar = *tradeView->TitleBar();
    const auto visible = [](const std::vector<SButtonItem>& group) {
        int n = 0;
        for (const SButtonItem& b : group)
            n += b.visible;
        return n;
    };
    // Without a window name both groups hide on any page.
    bar.OnPageChanged(0);
    EXPECT_EQ(visible(bar.Buttons().stock) + visible(bar.Buttons().fund), 0);

    struct Case {
        int page;
        const char* title;
        int selected;  // id, 0 for none
    };
    for (const Case& c : {Case{0, "担保品买入", 7}, Case{0, "卖出", 8}, Case{0, "查询\\资金股份", 11},
                          Case{0, "当日委托", 0}, Case{3, "场外基金\\基金赎回", 102}}) {
        SCOPED_TRACE(c.title);
        bar.SetTitle(c.title);
        bar.OnPageChanged(c.page);
        bar.OnBusiWndOpening(true);
        const std::vector<SButtonItem>& group = c.page == 0 ? bar.Buttons().stock : bar.Buttons().fund;
        EXPECT_EQ(visible(group), static_cast<int>(group.size()));
        for (const SButtonItem& b : group)
            EXPECT_EQ(b.state, b.id == c.selected ? 1 : 0) << b.id;
    }
    EXPECT_EQ(bar.ShownTitle(), "基金赎回");
    bar.SetTitle("买入");
    EXPECT_EQ(bar.ShownTitle(), "买入");

    // The bond page has no buttons, and an opening changes nothing there.
    bar.OnPageChanged(1);
    const STitleBarButtons before = bar.Buttons();
    bar.OnBusiWndOpening(true);
    EXPECT_EQ(visible(bar.Buttons().stock) + visible(bar.Buttons().fund), 0);
    for (std::size_t i = 0; i < before.stock.size(); ++i)
        EXPECT_EQ(bar.Buttons().stock[i].state, before.stock[i].state);
}

TEST_F(TitleBar, ButtonsSendTheirCommands)
{
    std::vector<std::pair<int, bool>> sent;
    CTradeTitleBar& bar = *tradeView->TitleBar();
    bar.SetCommandSink([&](int id, std::optional<QRect> rect) { sent.emplace_back(id, rect.has_value()); });
    bar.SetTitle("买入");
    bar.OnPageChanged(0);
    const STitleBarButtons& b = bar.Buttons();
    const auto at = [](const SButtonItem& item) { return item.rect.topLeft() + QPoint(2, 2); };
    const auto down = [&](const QPoint& p) { Mouse(&bar, MouseStep::Press, p); };
    const auto up = [&](const QPoint& p) { Mouse(&bar, MouseStep::Release, p); };

    down(at(b.stock[1]));  // 卖出 on the press
    up(at(b.stock[1]));
    down(at(b.refresh));  // 刷新 on the release inside it
    up(at(b.refresh));
    down(at(b.window[1]));  // 系统 on the press and on the release
    EXPECT_EQ(bar.Buttons().window[1].state, 0);
    up(at(b.window[1]));
    down(at(b.stock[0]));  // a press elsewhere, released over 锁定
    up(at(b.window[0]));
    down(at(b.test));  // the test button is never shown
    EXPECT_EQ(sent, (std::vector<std::pair<int, bool>>{
                        {8, false}, {12, false}, {2, true}, {2, true}, {7, false}, {1, true}}));
}

TEST_F(TitleBar, TheSelectorSwitchesToTheAccountItShowsWhenSomeAreSkipped)
{
    // Three accounts; the first has no login record and is not listed.
    object->LoginParam().SetLoginKind("Z");
    object->LoginParam().SetAccount("A0");
    ASSERT_TRUE(object->AddLoginAccount({}));
    object->LoginParam().SetAccount("A1");
    ASSERT_TRUE(object->AddLoginAccount(std::vector{central_test::AnswerRecord("1", "A111", 111)}));
    object->LoginParam().SetAccount("A2");
    ASSERT_TRUE(object->AddLoginAccount(std::vector{central_test::AnswerRecord("1", "A222", 222)}));
    // Shared with the sink: the view still handles what is queued for it while it goes, after
    // this test's locals are gone.
    const auto switched = std::make_shared<std::vector<int>>();
    CTradeTitleBar& bar = *tradeView->TitleBar();
    bar.SetSwitchAccountSink([switched](int index) { switched->push_back(index); });

    bar.FillAccountList();
    QComboBox& selector = *bar.AccountSelector();
    ASSERT_EQ(selector.count(), 2);
    EXPECT_EQ(selector.itemText(0).toStdString(), "Z A1 测试客户 0001");
    // The current account (the last added) is selected and switched to at once.
    EXPECT_EQ(selector.currentIndex(), 1);
    selector.setCurrentIndex(0);
    bar.OnAccountSelChange();
    EXPECT_EQ(*switched, std::vector<int>({2, 1}));

    // Through the view the switch reaches the central object.
    tradeView->SwitchAccount(1);
    EXPECT_EQ(object->Accounts().CurrentIndex(), 1);
}

// The selector shows its entry whole; on a bar too narrow for both, a title of four characters
// keeps its width and the selector gives up room, never below a few characters. The entry is long
// by its name: the account itself is never given up for the title.
TEST_F(TitleBar, TheSelectorShowsItsEntryWholeAndYieldsToTheTitleOnANarrowBar)
{
    object->LoginParam().SetLoginKind("Z");
    object->LoginParam().SetAccount("A100200300");
    SKyvernAccountRecord record = central_test::AnswerRecord("1", "A1", 111);
    record.customerName = "测试客户测试客户测试客户";
    ASSERT_TRUE(object->AddLoginAccount(std::vector{record}));
    CTradeTitleBar& bar = *tradeView->TitleBar();
    bar.SetSwitchAccountSink([](int) {});
    bar.FillAccountList();
    QComboBox& selector = *bar.AccountSelector();
    const int entry = selector.fontMetrics().horizontalAdvance(selector.currentText());
    ASSERT_GT(entry, 200);
    // Laid out as at every resize of the shown bar.
    bar.resize(1600, 30);
    bar.RecalcLayout();
    EXPECT_GT(bar.Buttons().accountSelector.width(), entry);

    bar.SetTitle("条件下单");
    const int title = QFontMetrics(bar.TitleFont()).horizontalAdvance(QStringLiteral("条件下单"));
    bar.resize(700, 30);
    bar.RecalcLayout();
    EXPECT_GE(TitleBand(bar.Buttons(), bar.rect(), 96).width(), title);
    EXPECT_LT(bar.Buttons().accountSelector.width(), entry);
    EXPECT_GE(bar.Buttons().accountSelector.width(), 100 - 5);
    // Every window button still shows.
    for (const SButtonItem& b : bar.Buttons().window)
        EXPECT_FALSE(b.rect.isEmpty()) << b.id;
}

// On a bar too narrow for the whole entry at 120 dpi the closed selector gives up the name, then
// the branch code, never a digit of the account, and never shows a name cut short; the entry, the
// list and the switch stay whole.
TEST_F(TitleBar, TheClosedSelectorKeepsTheAccountWholeOnANarrowBar)
{
    object->LoginParam().SetLoginKind("Z");
    object->LoginParam().SetAccount("100200300");
    ASSERT_TRUE(object->AddLoginAccount(std::vector{central_test::AnswerRecord("1", "A1", 100200300)}));
    const QFont font = plat::SongFontPixels(14 * 120 / 96);
    CTradeTitleBar bar([] { return 120; }, &object->Accounts(), &font);
    std::vector<int> switched;
    bar.SetSwitchAccountSink([&](int index) { switched.push_back(index); });
    bar.SetTitle("条件下单");
    bar.FillAccountList();
    QComboBox& selector = *bar.AccountSelector();
    const QString entry = QStringLiteral("Z 100200300 测试客户 0001");
    ASSERT_EQ(selector.currentText(), entry);

    // From a bar wide enough for all down to one too narrow for the title: every closed form keeps
    // the account whole and fits the text field, the shorter forms in turn as the bar narrows.
    std::vector<std::string> shapes;  // as they come, wide to narrow
    for (int width = 1600; width >= 600; width -= 5) {
        bar.resize(width, 38);
        bar.RecalcLayout();
        const QString closed = bar.ClosedAccountEntry();
        SCOPED_TRACE(std::to_string(width) + ": " + closed.toStdString());
        const std::string shape = closed == entry                                ? "full"
                                  : closed.contains(QChar(0x2026))               ? "name elided"
                                  : closed == QStringLiteral("Z 100200300 0001") ? "no name"
                                  : closed == QStringLiteral("Z 100200300")      ? "account"
                                                                                 : closed.toStdString();
        QStyleOptionComboBox option;
        option.initFrom(&selector);
        option.rect = selector.rect();
        const QRect field =
            selector.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &selector);
        ASSERT_LE(QFontMetrics(font).horizontalAdvance(closed), field.width() - 2);
        ASSERT_TRUE(closed.startsWith(QStringLiteral("Z 100200300")));
        ASSERT_EQ(selector.currentText(), entry);
        ASSERT_EQ(selector.itemText(0), entry);
        if (!shapes.empty() && shapes.back() == shape)
            continue;
        shapes.push_back(shape);
        // What paints is the closed form: as a plain selector holding only that text paints.
        QComboBox plain(&bar);
        plain.setFont(font);
        plain.addItem(closed);
        plain.setGeometry(selector.geometry());
        EXPECT_EQ(selector.grab().toImage(), plain.grab().toImage());
    }
    EXPECT_EQ(shapes, (std::vector<std::string>{"full", "no name", "account"}));
    // A choice from the list still switches to the account.
    selector.setCurrentIndex(0);
    bar.OnAccountSelChange();
    EXPECT_EQ(switched, std::vector<int>({0, 0}));
}

// A fill finds the entries already there after a message that changed nothing, and fills anew
// after a change that keeps their number; every fill selects and switches to the current one.
TEST_F(TitleBar, TheSelectorFollowsTheAccountsAfterEveryChange)
{
    const auto add = [&](const char* account, std::int64_t fund) {
        object->LoginParam().SetLoginKind("Z");
        object->LoginParam().SetAccount(account);
        ASSERT_TRUE(object->AddLoginAccount(std::vector{central_test::AnswerRecord("1", account, fund)}));
    };
    const auto texts = [](const QComboBox& selector) {
        std::vector<std::string> shown;
        for (int i = 0; i < selector.count(); ++i)
            shown.push_back(selector.itemText(i).toStdString() + "@" + std::to_string(selector.itemData(i).toInt()));
        return shown;
    };
    add("A1", 111);
    add("A2", 222);
    const auto switched = std::make_shared<std::vector<int>>();
    CTradeTitleBar& bar = *tradeView->TitleBar();
    bar.SetSwitchAccountSink([switched](int index) { switched->push_back(index); });
    QComboBox& selector = *bar.AccountSelector();

    bar.FillAccountList();
    const std::vector<std::string> first = {"Z A1 测试客户 0001@0", "Z A2 测试客户 0001@1"};
    EXPECT_EQ(texts(selector), first);
    selector.setCurrentIndex(0);
    bar.FillAccountList();  // nothing changed, but the selection is the current account's again
    EXPECT_EQ(texts(selector), first);
    EXPECT_EQ(selector.currentIndex(), 1);

    object->ClearAccounts();
    add("B1", 333);
    add("B2", 444);
    bar.FillAccountList();
    EXPECT_EQ(texts(selector), (std::vector<std::string>{"Z B1 测试客户 0001@0", "Z B2 测试客户 0001@1"}));
    add("B3", 555);
    bar.FillAccountList();
    EXPECT_EQ(texts(selector).size(), 3u);
    EXPECT_EQ(selector.currentIndex(), 2);
    EXPECT_EQ(*switched, std::vector<int>({1, 1, 1, 2}));

    // The drop-down list opens as wide as its widest entry, and never narrower than 200.
    for (const int pixels : {6, 40}) {
        SCOPED_TRACE(pixels);
        QFont font = selector.font();
        font.setPixelSize(pixels);
        selector.setFont(font);
        selector.showPopup();
        int widest = 0;
        for (int i = 0; i < selector.count(); ++i)
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(selector.itemText(i)));
        EXPECT_EQ(selector.view()->minimumWidth(), std::max(widest, 200));
        EXPECT_EQ(pixels > 20, widest > 200);
        selector.hidePopup();
    }
}

}  // namespace
}  // namespace tradeview_test
