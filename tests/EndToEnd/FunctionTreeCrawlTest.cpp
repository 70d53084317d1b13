// The crawl: the demo account logged in, every entry of every page of the function tree opened
// one after another in one session, then every button of the title bar and every entry of the
// system menu; an OTC fund is bought on the way, and a REITs order of each exchange is taken to
// its confirmation, whose link to the exchange's page is followed. A window that does not open, a box the demo
// should not cause (an unanswered request names its function in one), a list left empty or
// without its columns, a text its column cuts, a tree label cut, a blank page or one the demo
// does not serve (also behind a link), or a menu entry that shows nothing fails the crawl. Each window is saved as a
// picture into the build folder for a person to look at.
#include "Business/Corvana/Lookups/CManagerLookups.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/BusinessMenus.h"
#include "Business/Corvana/TradeView/CLockWnd.h"
#include "Business/Corvana/TradeView/CMyTreeCtrl.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TreeImages.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "EndToEnd/CrawlSession.h"
#include "Platform/ProfileFile.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "peers/FundDocumentService/DemoDocuments.h"
#include "support/OpenedAddresses.h"
#include "support/WholeControls.h"
#include "support/XServer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBrowser>
#include <QTime>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace crawl;

constexpr const char* kNoWindow = "没有找到此项业务对应的窗口！";
// What an entry says when the installation does not offer its function.
constexpr const char* kNotOffered = "该功能暂未开通。";
// The demo's web site, as scripts/run.sh serves it with the document peer.
constexpr std::string_view kDemoSite = "http://127.0.0.1:9080/";
constexpr const char* kDemoDocuments = CALVOX_SOURCE_DIR "tests/peers/FundDocumentService/fixtures";
// The note the platform's stand-in browser shows for the address it was sent to.
const QString kAddressNote = QStringLiteral("文档地址：");
// The one row a list shows without rows of its answer.
const QString kNoRows = QStringLiteral("没有相应的查询信息！");
// The demo's first security, and the name its answers give it.
constexpr const char* kFirstCode = "600000";
constexpr const char* kFirstName = "浦发银行";

// The tree's paths whose plug-in is not built yet: the view answers each with kNoWindow. The
// change that builds a plug-in takes its rows out.
const std::set<std::string> kNotBuiltYet = {};

// The OTC funds' entries: every path the fund plug-in registers below its landing page is an
// entry of the fund page that the crawl opens.
constexpr std::string_view kOtcFunds = "\\基金\\场外基金";

// An OTC fund purchase, made as the investor makes it: the code and the amount typed, the
// dialogs on the way accepted (for the demo's 960002: the suitability notice, whose acceptance is
// signed, and the order's confirmation), and the order's answer. Its controls: code, amount,
// submit.
constexpr const char* kPurchasePath = "\\基金\\场外基金\\基金申购";
const std::vector<std::string> kPurchaseDialogs = {"适当性确认", "基金交易确认"};
constexpr const char* kPurchaseFund = "960002";
constexpr int kPurchaseCode = 11000;
constexpr int kPurchaseAmount = 11006;
constexpr int kPurchaseSubmit = 11004;

// The buy view's REITs orders, one of each exchange, taken to their confirmation, whose link to
// the exchange's page is followed. The view's code, quantity and submit.
constexpr const char* kReitsBuyPath = "\\股票\\买入";
constexpr const char* kReitsCodes[] = {"508000", "180101"};
constexpr int kReitsCode = 1002;
constexpr int kReitsPrice = 1008;
constexpr int kReitsQuantity = 1017;
constexpr int kReitsSubmit = 1123;

// What a window needs of the crawl beyond opening: the security code's edit, the lists that
// stay empty until the investor adds to them, and those that stay blank. Windows not named here
// need none.
struct SWindowRow {
    const char* path;
    int codeControl = 0;
    int emptyLists = 0;
    bool queryAfterInput = false;  // its "查询" sends what the investor types first: not pressed
    int blankLists = 0;            // lists without columns or rows by design
};

const SWindowRow kWindows[] = {
    {"\\股票\\买入", 1002},
    {"\\股票\\卖出", 1002},
    {"\\股票\\市价买入", 2003},
    {"\\股票\\市价卖出", 1002},
    {"\\股票\\对买对卖", 1032},
    {"\\股票\\盘后定价委托\\盘后固定价格买入", 1002},
    {"\\股票\\盘后定价委托\\盘后固定价格卖出", 1002},
    {"\\股票\\批量委托\\单账户批量买入", 1002},
    {"\\股票\\批量委托\\单账户批量卖出", 1002},
    {"\\股票\\其他业务\\权证行权", 1002, 1},  // the demo account holds no warrant
    {"\\股票\\其他业务\\转股回售", 1002, 1},  // the demo account holds no convertible bond
    {"\\股票\\预埋单", 0, 1},                 // no order placed in advance yet
    // The balance query sends the bank's passwords, which the investor types first.
    {"\\股票\\银证业务\\银行余额", 0, 0, true},
    // The fund's row comes with the fund code the investor types.
    {"\\基金\\场外基金\\基金认购", 0, 1},
    {"\\基金\\场外基金\\基金申购", 0, 1},
    {"\\基金\\场内基金\\货币ETF基金\\基金认购", 11000},
    {"\\基金\\场内基金\\货币ETF基金\\基金申购", 11000},
    {"\\基金\\场内基金\\货币ETF基金\\基金赎回", 11000},
    {"\\基金\\场内基金\\ETF基金\\基金认购", 11000},
    // Below the holdings, a second list that never gets columns or rows.
    {"\\基金\\场内基金\\分级基金分拆合并\\基金合并", 11000, 0, false, 1},
    {"\\基金\\场内基金\\分级基金分拆合并\\基金分拆", 11000, 0, false, 1},
};

const SWindowRow* RowOf(const std::string& path)
{
    for (const SWindowRow& row : kWindows)
        if (path == row.path)
            return &row;
    return nullptr;
}

// The list controls of the shared list class, found by class name: each plug-in has its own
// copy of the class, so no type of the test's matches theirs.
std::vector<QAbstractScrollArea*> ShownLists(QWidget* window)
{
    std::vector<QAbstractScrollArea*> lists;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
        if (area->inherits("CMgListCtrlBase") && area->isVisibleTo(window))
            lists.push_back(area);
    return lists;
}

int ItemCount(QObject* list)
{
    int count = 0;
    (void)QMetaObject::invokeMethod(list, "GetItemCount", Q_RETURN_ARG(int, count));
    return count;
}

QString ShownText(QObject* list, int row, int column)
{
    QString text;
    (void)QMetaObject::invokeMethod(list, "ShownText", Q_RETURN_ARG(QString, text), Q_ARG(int, row),
                                    Q_ARG(int, column));
    return text;
}

QString ColumnTitle(QObject* list, int column)
{
    QString title;
    (void)QMetaObject::invokeMethod(list, "ColumnTitle", Q_RETURN_ARG(QString, title), Q_ARG(int, column));
    return title;
}

QString ColumnKey(QObject* list, int column)
{
    QString key;
    (void)QMetaObject::invokeMethod(list, "ColumnKey", Q_RETURN_ARG(QString, key), Q_ARG(int, column));
    return key;
}

// The width a text takes in the list's font, and the width a cell of a column leaves its text.
int TextWidth(QObject* list, const QString& text)
{
    int width = 0;
    (void)QMetaObject::invokeMethod(list, "TextWidth", Q_RETURN_ARG(int, width), Q_ARG(QString, text));
    return width;
}

int TextRoom(QObject* list, int column)
{
    int room = 0;
    (void)QMetaObject::invokeMethod(list, "TextRoom", Q_RETURN_ARG(int, room), Q_ARG(int, column));
    return room;
}

std::string ColumnTitles(QObject* list, int count)
{
    std::string titles;
    for (int column = 0; column < count; ++column)
        titles += (column > 0 ? "," : "") + ColumnTitle(list, column).toStdString();
    return titles;
}

// What a column's title says its cells hold: names out of a dictionary (a currency, a state, a
// direction), dates or times, or anything.
enum class ECellKind { Any, Name, DateOrTime };

ECellKind CellKindOf(const std::string& title)
{
    for (const char* named : {"币种", "状态", "方向", "买卖标志", "买卖类别"})
        if (title.find(named) != std::string::npos)
            return ECellKind::Name;
    for (const char* dated : {"日期", "时间"})
        if (title.find(dated) != std::string::npos)
            return ECellKind::DateOrTime;
    return ECellKind::Any;
}

bool IsDate(const QString& text)
{
    static const QRegularExpression forms(R"(^(\d{4})[-/]?(\d{2})[-/]?(\d{2})$)");
    const QRegularExpressionMatch match = forms.match(text);
    return match.hasMatch() &&
           QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid();
}

bool IsTime(const QString& text)
{
    static const QRegularExpression forms(R"(^(\d{2}):?(\d{2})(:?(\d{2}))?$)");
    const QRegularExpressionMatch match = forms.match(text);
    return match.hasMatch() && QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                                     match.captured(4).isEmpty() ? 0 : match.captured(4).toInt())
                                   .isValid();
}

bool CellFits(ECellKind kind, const QString& text)
{
    if (kind == ECellKind::Name) {
        // A name is words; a code is a few letters or digits.
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
    }
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    return (parts.size() == 1 && (IsDate(parts[0]) || IsTime(parts[0]))) ||
           (parts.size() == 2 && IsDate(parts[0]) && IsTime(parts[1]));
}

// The screens the crawl runs on: the main window as the program opens it on a 1024×768 screen
// at 96 dpi, at 120 dpi laid out by the program, and at 120 dpi scaled by Qt (1.25 times a window
// the program lays out at 96 dpi on a screen of 819×614).
struct SCrawlScreen {
    const char* name;
    int dpi;
    QSize frame;
};

class FunctionTreeCrawl : public CrawlSession, public ::testing::WithParamInterface<SCrawlScreen> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeDemoDocuments(demoSite, kDemoDocuments));
        StartAt(GetParam().dpi, GetParam().frame);
    }

    CTabTreeWnd& Tree() const { return *tradeView->TreeWnd(); }
    void Problem(const std::string& what) { problems.push_back(presenter.step + ": " + what); }

    // A page opens its first entry itself; that entry's visit is this click.
    void ClickTab(std::size_t index)
    {
        const std::string page = Tree().Pages().at(index).name;
        presenter.step = "page " + page;
        const std::size_t shownBefore = presenter.shown.size();
        const QRect tab = Tree().Pages().at(index).rect;
        tradeview_test::Mouse(&Tree(), tradeview_test::MouseStep::Press, tab.center());
        tradeview_test::Mouse(&Tree(), tradeview_test::MouseStep::Release, tab.center());
        ASSERT_TRUE(Settle());
        const QTreeWidgetItem* first = Tree().Tree()->currentItem();
        if (first != nullptr) {
            const std::string path = "\\" + page + "\\" + CTabTreeWnd::RelativePath(first);
            presenter.step = path;
            if (kNotBuiltYet.count(path) != 0)
                ExpectNoWindowBox(shownBefore);
        }
        CheckBoxes(shownBefore);
    }

    // Every label of the shown page, its groups opened with the tree's * key and the tree scrolled
    // to its end, shows whole in the tree's column (never shortened) and in view beside the
    // vertical scroll bar, on every screen: the tree keeps room for the bar. A leaf never shows a
    // folder.
    void CheckTreeLabels()
    {
        CMyTreeCtrl* tree = Tree().Tree();
        std::vector<QTreeWidgetItem*> closed;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            if (!(*it)->isExpanded())
                closed.push_back(*it);
        OpenEveryGroupWithTheStarKey();
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            if ((*it)->childCount() == 0 && IsFolder((*it)->icon(0)))
                Problem("the leaf \"" + (*it)->text(0).toStdString() + "\" shows a folder");
        QApplication::processEvents();
        tree->scrollToBottom();
        QApplication::processEvents();
        const int room =
            tree->viewport()->width() - (tree->verticalScrollBar()->isVisible()
                                             ? 0
                                             : tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree));
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            int depth = tree->rootIsDecorated() ? 1 : 0;
            for (const QTreeWidgetItem* group = (*it)->parent(); group != nullptr; group = group->parent())
                ++depth;
            const int needed = depth * tree->indentation() + tree->sizeHintForIndex(tree->indexFromItem(*it)).width();
            const int shown = std::min(room, tree->columnWidth(0));
            if (needed > shown)
                Problem("the tree cuts \"" + (*it)->text(0).toStdString() + "\" (" + std::to_string(needed) + " > " +
                        std::to_string(shown) + ")");
        }
        for (QTreeWidgetItem* item : closed)
            item->setExpanded(false);
    }

    // Every page clicked, its tree looked at and each of its entries visited.
    void VisitEveryPage(const std::function<void(const std::string& page, const std::string& relative)>& visit)
    {
        for (std::size_t page = 0; page < Tree().Pages().size(); ++page) {
            ClickTab(page);
            const std::string name = Tree().Pages()[page].name;
            presenter.step = "the tree of page " + name;
            CheckTreeLabels();
            for (const std::string& relative : Entries())
                visit(name, relative);
        }
    }

    // The * key on each top-level group, made current without opening anything: the key opens
    // every item below the current one.
    void OpenEveryGroupWithTheStarKey()
    {
        CMyTreeCtrl* tree = Tree().Tree();
        QTreeWidgetItem* current = tree->currentItem();
        tree->setFocus();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = tree->topLevelItem(i);
            if (group->childCount() == 0)
                continue;
            {
                const QSignalBlocker quiet(tree);
                tree->setCurrentItem(group);
            }
            QTest::keyClick(tree, Qt::Key_Asterisk);
        }
        const QSignalBlocker quiet(tree);
        tree->setCurrentItem(current);
    }

    static bool IsFolder(const QIcon& icon)
    {
        return icon.cacheKey() == TreeImage(menu_image::kGroupClosed).cacheKey() ||
               icon.cacheKey() == TreeImage(menu_image::kGroupOpen).cacheKey();
    }

    // The open window's name in the title bar, the entry's relative path: whole on its lines in
    // the band between the buttons, or cut at its end with "…" and whole in the band's tooltip.
    void CheckTitle(const std::string& relative)
    {
        const CTradeTitleBar& bar = *tradeView->TitleBar();
        if (bar.Title() != relative)
            Problem("the title bar names " + bar.Title());
        const QString whole = QString::fromStdString(bar.ShownTitle());
        const STitleText shown = bar.TitleText();
        const QRect band = TitleBand(bar.Buttons(), bar.rect(), tradeView->Dpi());
        const QFontMetrics font(shown.small ? bar.ButtonFont() : bar.TitleFont());
        QString joined;
        for (const QString& line : shown.lines) {
            joined += line;
            if (const int needed = font.horizontalAdvance(line); needed > band.width())
                Problem("the title bar cuts \"" + line.toStdString() + "\" (" + std::to_string(needed) + " > " +
                        std::to_string(band.width()) + ")");
        }
        if (const int height = static_cast<int>(shown.lines.size()) * font.height(); height > band.height())
            Problem("the title's lines are " + std::to_string(height) + " high in a bar of " +
                    std::to_string(band.height()));
        const QString ellipsis(QChar(0x2026));
        if (shown.cut ? !(joined.endsWith(ellipsis) && whole.startsWith(joined.chopped(1)) && bar.TitleTip() == whole)
                      : joined != whole)
            Problem("the title bar shows \"" + joined.toStdString() + "\" of \"" + whole.toStdString() + "\"" +
                    (shown.cut ? " without the whole in its tooltip" : ""));
    }

    // The crawl found nothing wrong: else every problem, one a line.
    void ExpectNoProblems() const
    {
        std::string all;
        for (const std::string& problem : problems)
            all += "\n  " + problem;
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << all;
    }

    // The box of an entry whose plug-in is not built yet, taken off the boxes shown since from.
    void ExpectNoWindowBox(std::size_t from)
    {
        if (presenter.shown.size() == from + 1 && presenter.shown.back().text == kNoWindow)
            presenter.shown.pop_back();
        else
            Problem("a built window where none was expected yet");
    }

    // The entries of the shown page that open a window (its leaves and its groups with a
    // landing page), by their path relative to it, in the tree's order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> paths;
        std::vector<QTreeWidgetItem*> open;
        CMyTreeCtrl* tree = Tree().Tree();
        for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
            open.push_back(tree->topLevelItem(i));
        while (!open.empty()) {
            QTreeWidgetItem* item = open.back();
            open.pop_back();
            if (CTabTreeWnd::Opens(item))
                paths.push_back(CTabTreeWnd::RelativePath(item));
            for (int i = item->childCount() - 1; i >= 0; --i)
                open.push_back(item->child(i));
        }
        return paths;
    }

    QTreeWidgetItem* ItemOf(const std::string& relative) const
    {
        CMyTreeCtrl* tree = Tree().Tree();
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            if (CTabTreeWnd::RelativePath(*it) == relative)
                return *it;
        return nullptr;
    }

    // Clicks the entry as the investor does: its groups opened by a click each, then the entry.
    void ClickEntry(const std::string& relative)
    {
        QTreeWidgetItem* item = ItemOf(relative);
        ASSERT_NE(item, nullptr) << relative;
        CMyTreeCtrl* tree = Tree().Tree();
        std::vector<QTreeWidgetItem*> groups;
        for (QTreeWidgetItem* group = item->parent(); group != nullptr; group = group->parent())
            groups.insert(groups.begin(), group);
        for (QTreeWidgetItem* group : groups)
            if (!group->isExpanded()) {
                tree->scrollToItem(group);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
            }
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    void Visit(const std::string& page, const std::string& relative)
    {
        const std::string path = "\\" + page + "\\" + relative;
        presenter.step = path;
        visited.insert(path);
        const std::size_t shownBefore = presenter.shown.size();
        const HWND before = ActiveWindow();
        // The entry a page opened itself was visited with the page.
        const bool current = Tree().Tree()->currentItem() == ItemOf(relative);
        ClickEntry(relative);
        ASSERT_TRUE(Settle()) << path;

        if (kNotBuiltYet.count(path) != 0) {
            if (!current)
                ExpectNoWindowBox(shownBefore);
            if (ActiveWindow() != before)
                Problem("the open window changed");
        } else {
            CheckWindow(path, relative, current ? kNullHwnd : before);
        }
        CheckBoxes(shownBefore);
    }

    // The open business window, by its handle: a window object may take the address of the one
    // closed before it, a handle is never used again.
    HWND ActiveWindow() const
    {
        ITradeBusiWnd* active = tradeView->ActiveBusinessWnd();
        return active != nullptr ? active->GetHwnd() : kNullHwnd;
    }

    void CheckWindow(const std::string& path, const std::string& relative, HWND before)
    {
        const HWND active = ActiveWindow();
        QWidget* widget = active != kNullHwnd ? CWidgetWnd::WidgetOf(CWnd::FromHandle(active)) : nullptr;
        if (active == kNullHwnd || active == before || widget == nullptr || !widget->isVisible()) {
            Problem("the window did not open");
            return;
        }
        CheckTitle(relative);
        if (const SWindowRow* row = RowOf(path); row != nullptr && row->codeControl != 0) {
            auto* window = dynamic_cast<CWidgetWnd*>(CWnd::FromHandle(active));
            auto* code = window != nullptr ? qobject_cast<QLineEdit*>(window->GetDlgItem(row->codeControl)) : nullptr;
            if (code == nullptr) {
                Problem("no code field " + std::to_string(row->codeControl));
            } else {
                code->setFocus();
                QTest::keyClicks(code, kFirstCode);
                if (!Settle())
                    Problem("the answers to the code never ended");
                else if (!Shows(*widget, kFirstName))
                    Problem(std::string("the security's name is not shown: ") + kFirstName);
            }
        }
        // A window that lists on request (a date range first) is asked as the investor asks it.
        const bool pressQuery = RowOf(path) == nullptr || !RowOf(path)->queryAfterInput;
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
            if (pressQuery && button->text().remove(' ') == "查询" && button->isVisibleTo(widget) &&
                button->isEnabled()) {
                button->click();
                if (!Settle())
                    Problem("the answers to the query never ended");
                break;
            }
        CheckLists(*widget, RowOf(path) != nullptr ? RowOf(path)->emptyLists : 0,
                   RowOf(path) != nullptr ? RowOf(path)->blankLists : 0);
        CheckPages(*widget);
        for (const std::string& cut : CutOrCoveredControls(*widget))
            Problem(cut);
        for (const std::string& hidden : HiddenButtons(*widget))
            Problem(hidden);
        SaveScreen(path);
        if (path == kPurchasePath)
            Purchase(*dynamic_cast<CWidgetWnd*>(CWnd::FromHandle(active)));
        if (path == kReitsBuyPath && !std::exchange(reitsFollowed, true))
            for (const char* reits : kReitsCodes)
                FollowReitsLink(*dynamic_cast<CWidgetWnd*>(CWnd::FromHandle(active)), reits);
    }

    // An order's submit pressed with the clock moving past the documents' minimum waits, its
    // dialogs answered by answer; true once its answers came to an end.
    bool SubmitAnswering(QAbstractButton& submit, std::function<int(CDialog& dialog)> answer)
    {
        presenter.answerDialog = std::move(answer);
        bool settled = false;
        RunWithClockMoving([&] {
            submit.click();
            settled = Settle();
        });
        presenter.answerDialog = nullptr;
        return settled;
    }

    // A REITs order of the buy view up to its confirmation, whose link to the exchange's page is
    // clicked there: the page is one the demo serves, and the order is not sent.
    void FollowReitsLink(CWidgetWnd& window, const char* reits)
    {
        const std::string step = presenter.step;
        presenter.step += std::string(" ") + reits;
        auto* code = qobject_cast<QLineEdit*>(window.GetDlgItem(kReitsCode));
        auto* price = qobject_cast<QLineEdit*>(window.GetDlgItem(kReitsPrice));
        auto* quantity = qobject_cast<QLineEdit*>(window.GetDlgItem(kReitsQuantity));
        auto* submit = qobject_cast<QAbstractButton*>(window.GetDlgItem(kReitsSubmit));
        if (code == nullptr || price == nullptr || quantity == nullptr || submit == nullptr) {
            Problem("no order form");
            presenter.step = step;
            return;
        }
        // The fund's notices on the way (its expansion period) are the demo's own.
        const std::size_t shownBefore = presenter.shown.size();
        code->clear();
        code->setFocus();
        QTest::keyClicks(code, reits);
        if (!Settle())
            Problem("the answers to the code never ended");
        price->clear();
        QTest::keyClicks(price, "2.950");
        quantity->clear();
        QTest::keyClicks(quantity, "100");
        opened.addresses.clear();
        const bool settled = SubmitAnswering(*submit, [](CDialog& dialog) {
            QWidget* link = dialog.GetDlgItem(CTOConfirmDlg::kLinkId);
            if (link == nullptr)
                return IDOK;  // a document on the way, read
            dialog.GetWidget()->show();
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
            return IDCANCEL;
        });
        if (!settled)
            Problem("the order's answers never ended");
        if (opened.addresses.size() != 1)
            Problem("the confirmation's link opened " + std::to_string(opened.addresses.size()) + " pages");
        for (const std::string& address : opened.addresses)
            if (!DemoServes(address))
                Problem("the confirmation's link opens a page the demo does not serve: " + address);
        for (std::size_t i = shownBefore; i < presenter.shown.size(); ++i)
            if (presenter.shown[i].text == kNotOffered)
                Problem("the confirmation's link says it is not offered");
        presenter.shown.resize(shownBefore);
        presenter.step = step;
    }

    // The demo shows the page at address: a file beside the program, or a page of the demo's
    // web site that its document peer serves.
    bool DemoServes(const std::string& address) const
    {
        const QUrl url(QString::fromStdString(address));
        if (url.isLocalFile())
            return QFileInfo(url.toLocalFile()).isFile();
        return address.starts_with(kDemoSite) && demoSite.StatusOf(url.path().toStdString()) == 200;
    }

    // The pages a window shows in its browser (the platform's stand-in, which notes the address
    // it was sent to): none left blank, and each one the demo serves.
    void CheckPages(QWidget& window)
    {
        for (const QTextBrowser* page : window.findChildren<QTextBrowser*>()) {
            if (!page->isVisibleTo(&window))
                continue;
            const QString text = page->toPlainText();
            if (text.isEmpty())
                Problem("a blank page");
            else if (text.startsWith(kAddressNote) && !DemoServes(text.mid(kAddressNote.size()).toStdString()))
                Problem("a page the demo does not serve: " + text.toStdString());
        }
    }

    // Every enabled entry of a title-bar menu chosen as the investor chooses it, the menu opened
    // by its button each time: each shows a box, a dialog, a window or a page the demo serves,
    // and none says its function is not offered (the demo offers them all).
    void ChooseEveryMenuEntry(const SButtonItem& button, const tradeview_test::SPopupEntries& entries)
    {
        for (std::size_t i = 0; i < entries.texts.size(); ++i) {
            if (!entries.enabled.at(i))
                continue;
            presenter.step = "menu entry " + entries.texts[i];
            const std::size_t shownBefore = presenter.shown.size();
            const HWND before = ActiveWindow();
            opened.addresses.clear();
            tradeview_test::SPopupEntries seen;
            tradeview_test::ChooseInNextPopup(entries.texts[i], seen);
            ClickBarButton(button);
            ASSERT_TRUE(Settle());
            bool showed = false;
            for (std::size_t b = shownBefore; b < presenter.shown.size(); ++b) {
                if (presenter.shown[b].text == kNotOffered)
                    Problem("says it is not offered");
                showed = true;
            }
            presenter.shown.resize(shownBefore);
            for (const std::string& address : opened.addresses) {
                showed = true;
                if (!DemoServes(address))
                    Problem("opens a page the demo does not serve: " + address);
            }
            const HWND active = ActiveWindow();
            if (active != kNullHwnd && active != before && CWidgetWnd::WidgetOf(CWnd::FromHandle(active))->isVisible())
                showed = true;
            if (!showed)
                Problem("shows nothing");
        }
    }

    void Purchase(CWidgetWnd& window)
    {
        const std::string step = presenter.step;
        auto* code = qobject_cast<QLineEdit*>(window.GetDlgItem(kPurchaseCode));
        auto* amount = qobject_cast<QLineEdit*>(window.GetDlgItem(kPurchaseAmount));
        auto* submit = qobject_cast<QAbstractButton*>(window.GetDlgItem(kPurchaseSubmit));
        if (code == nullptr || amount == nullptr || submit == nullptr) {
            Problem("no purchase form");
            return;
        }
        code->setFocus();
        QTest::keyClicks(code, kPurchaseFund);
        QTest::keyClicks(amount, "1000");
        if (!Settle())
            Problem("the answers to the fund code never ended");
        const std::size_t shownBefore = presenter.shown.size();
        std::vector<std::string> dialogs;
        const bool settled = SubmitAnswering(*submit, [&](CDialog& dialog) {
            if (std::find(kPurchaseDialogs.begin(), kPurchaseDialogs.end(), dialog.GetWindowText()) ==
                kPurchaseDialogs.end())
                return IDCANCEL;
            dialogs.push_back(dialog.GetWindowText());
            CheckDialog(dialog);
            return IDOK;
        });
        presenter.step = step;
        if (!settled)
            Problem("the purchase's answers never ended");
        // Every dialog of the way was shown and accepted; the order's answer says it went out.
        if (dialogs != kPurchaseDialogs)
            Problem("the purchase did not pass its dialogs");
        const auto from = presenter.shown.begin() + static_cast<std::ptrdiff_t>(shownBefore);
        const auto answer = std::find_if(from, presenter.shown.end(), [](const SShown& shown) {
            return !shown.dialog && shown.caption == "委托提示" && shown.text.starts_with("此次基金委托发送成功");
        });
        if (answer == presenter.shown.end())
            Problem("the purchase was not answered");
        else
            presenter.shown.erase(answer);
        presenter.shown.erase(
            std::remove_if(presenter.shown.begin() + static_cast<std::ptrdiff_t>(shownBefore), presenter.shown.end(),
                           [&](const SShown& shown) {
                               return shown.dialog &&
                                      std::find(dialogs.begin(), dialogs.end(), shown.caption) != dialogs.end();
                           }),
            presenter.shown.end());
    }

    // A dialog on the way of a flow, shown as it opens: every control whole, and its picture.
    void CheckDialog(CDialog& dialog)
    {
        QWidget* widget = dialog.GetWidget();
        if (widget == nullptr)
            return;
        widget->show();
        for (const std::string& cut : CutOrCoveredControls(*widget))
            Problem("dialog " + dialog.GetWindowText() + ": " + cut);
        for (const std::string& hidden : HiddenButtons(*widget))
            Problem("dialog " + dialog.GetWindowText() + ": " + hidden);
        SaveScreen(presenter.step + " " + dialog.GetWindowText(), widget);
        widget->hide();
    }

    static bool Shows(const QWidget& window, const QString& text)
    {
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->isVisibleTo(&window) && label->text() == text)
                return true;
        for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
            if (edit->isVisibleTo(&window) && edit->text() == text)
                return true;
        return false;
    }

    // Every shown list holds rows (but those empty by design), has its columns (but those blank
    // by design) and shows every text whole.
    void CheckLists(QWidget& window, int emptyByDesign, int blankByDesign)
    {
        int empty = 0;
        int blank = 0;
        for (QAbstractScrollArea* list : ShownLists(&window)) {
            auto* header = list->findChild<QHeaderView*>();
            if (header == nullptr)
                continue;
            if (header->count() == 0 && ItemCount(list) == 0 && blank < blankByDesign) {
                ++blank;
                continue;
            }
            const std::string titles = ColumnTitles(list, header->count());
            if (header->count() < 2)
                Problem("a list without its columns: " + titles);
            const int rows = ItemCount(list);
            CheckCellKinds(list, rows, header->count());
            if (rows == 0) {
                ++empty;
                if (empty > emptyByDesign)
                    Problem("an empty list: " + titles);
            }
            // Every text whole in its column as the list opens it: the titles, the cells, and in a
            // column of business flags every name the flags have.
            const int margin = 4 * GetParam().dpi / 96;
            const QFontMetrics titlesFont(header->font());
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QString title = ColumnTitle(list, column);
                const auto cut = [&](const QString& text, int needed, int room) {
                    Problem("column " + title.toStdString() + " cuts \"" + text.toStdString() + "\" (" +
                            std::to_string(needed) + " > " + std::to_string(room) + ")");
                };
                if (const int needed = titlesFont.horizontalAdvance(title) + margin;
                    needed > header->sectionSize(column))
                    cut(title, needed, header->sectionSize(column));
                std::vector<QString> texts;
                for (int row = 0; row < rows; ++row)
                    texts.push_back(ShownText(list, row, column));
                if (ColumnKey(list, column) == "bsflag")
                    for (const auto& [flag, name] : object->Lookups().FlagNames())
                        texts.push_back(QString::fromStdString(name));
                const int room = TextRoom(list, column);
                std::set<QString> reported;
                for (const QString& text : texts)
                    if (const int needed = TextWidth(list, text); needed > room && reported.insert(text).second)
                        cut(text, needed, room);
            }
        }
    }

    // Every shown cell of a list says what it means: a column that names a dictionary
    // (currency, state, direction) shows the names, never the bare codes, and a column of dates
    // or times shows dates or times.
    void CheckCellKinds(QObject* list, int rows, int columns)
    {
        for (int column = 0; column < columns; ++column) {
            const std::string title = ColumnTitle(list, column).toStdString();
            const ECellKind kind = CellKindOf(title);
            if (kind == ECellKind::Any)
                continue;
            for (int row = 0; row < rows; ++row) {
                const QString text = ShownText(list, row, column).trimmed();
                if (!text.isEmpty() && text != kNoRows && !CellFits(kind, text))
                    Problem("column " + title + " shows \"" + text.toStdString() + "\"" +
                            (kind == ECellKind::Name ? ", a code without its name" : ", not a date or a time"));
            }
        }
    }

    // Boxes and dialogs shown since `from` are problems, each with its text.
    void CheckBoxes(std::size_t from)
    {
        for (std::size_t i = from; i < presenter.shown.size(); ++i) {
            const SShown& s = presenter.shown[i];
            Problem((s.dialog ? "a dialog \"" : "a box \"") + s.caption + "\": " + s.text);
        }
        presenter.shown.resize(std::min(presenter.shown.size(), from));
    }

    // The main window, or another window shown on its own.
    void SaveScreen(std::string name, QWidget* shown = nullptr)
    {
        std::replace(name.begin(), name.end(), '\\', '_');
        const QString folder = QString(CRAWL_SCREEN_FOLDER) + GetParam().name;
        if (screens == 0)
            (void)QDir(folder).removeRecursively();
        (void)QDir().mkpath(folder);
        QWidget* screen = shown != nullptr ? shown : CWidgetWnd::WidgetOf(CWnd::FromHandle(frame->GetHwnd()));
        const QString file =
            folder + "/" + QString::number(++screens).rightJustified(2, '0') + QString::fromStdString(name) + ".png";
        if (!screen->grab().save(file))
            Problem("the picture was not saved: " + file.toStdString());
    }

    void ClickBarButton(const SButtonItem& button)
    {
        CTradeTitleBar* bar = tradeView->TitleBar();
        tradeview_test::Mouse(bar, tradeview_test::MouseStep::Press, button.rect.center());
        // A menu opens on the press and takes the release itself.
        if (button.id != TradeViewCommandSystemMenu && button.id != TradeViewCommandAccountMenu)
            tradeview_test::Mouse(bar, tradeview_test::MouseStep::Release, button.rect.center());
    }

    // The closed account selector shows the login kind and the account whole, in its text field.
    void CheckAccountSelector()
    {
        presenter.step = "the account selector";
        const CTradeTitleBar& bar = *tradeView->TitleBar();
        const QComboBox& selector = *bar.AccountSelector();
        const QString closed = bar.ClosedAccountEntry();
        const QStringList words = selector.currentText().split(' ');
        QStyleOptionComboBox option;
        option.initFrom(&selector);
        const int room = selector.style()
                             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &selector)
                             .width() -
                         2;
        if (words.size() < 2 || !closed.startsWith(words[0] + ' ' + words[1]))
            Problem("the account selector shows \"" + closed.toStdString() + "\" of \"" +
                    selector.currentText().toStdString() + "\"");
        else if (const int needed = selector.fontMetrics().horizontalAdvance(closed); needed > room)
            Problem("the account selector cuts \"" + closed.toStdString() + "\" (" + std::to_string(needed) + " > " +
                    std::to_string(room) + ")");
        else if (closed.contains(QChar(0x2026)))
            Problem("the account selector cuts a name short: \"" + closed.toStdString() + "\"");
    }

    void PressPageButtons(const std::vector<SButtonItem>& buttons)
    {
        for (const SButtonItem& button : buttons) {
            if (button.visible == 0 || button.rect.isEmpty())
                continue;
            presenter.step = "title bar " + button.text;
            visited.insert(presenter.step);
            const std::size_t shownBefore = presenter.shown.size();
            ClickBarButton(button);
            ASSERT_TRUE(Settle());
            const HWND active = ActiveWindow();
            if (kNotBuiltYet.count(presenter.step) != 0) {
                // Its window is not built: nothing opens, or the box says so.
                if (presenter.shown.size() == shownBefore + 1 && presenter.shown.back().text == kNoWindow)
                    presenter.shown.pop_back();
            } else if (active == kNullHwnd || !CWidgetWnd::WidgetOf(CWnd::FromHandle(active))->isVisible()) {
                Problem("no window opened");
            }
            CheckBoxes(shownBefore);
        }
    }

    std::vector<std::string> problems;
    std::set<std::string> visited;
    int screens = 0;
    CFundDocumentServicePeer demoSite;
    // What the program hands to the desktop's browser.
    OpenedAddresses opened;
    bool reitsFollowed = false;
};

TEST_P(FunctionTreeCrawl, OpensEveryEntryOfEveryPageAndEveryTitleBarButton)
{
    ASSERT_EQ(Tree().Pages().size(), 3u);
    VisitEveryPage([this](const std::string& page, const std::string& relative) { Visit(page, relative); });

    // The title bar on the stock page, a window open: its page buttons and refresh open or
    // refresh a window; lock, the menus, minimise, maximise and exit do their part.
    ClickTab(0);
    Visit("股票", "买入");
    const STitleBarButtons buttons = tradeView->TitleBar()->Buttons();
    CheckAccountSelector();
    PressPageButtons(buttons.stock);
    PressPageButtons({buttons.refresh});

    for (const SButtonItem& button : buttons.window) {
        if (button.rect.isEmpty())
            continue;
        presenter.step = "title bar button " + std::to_string(button.id);
        const std::size_t shownBefore = presenter.shown.size();
        tradeview_test::SPopupEntries entries;
        if (button.id == TradeViewCommandSystemMenu || button.id == TradeViewCommandAccountMenu)
            tradeview_test::ChooseInNextPopup("", entries);
        ClickBarButton(button);
        ASSERT_TRUE(Settle());
        switch (button.id) {
        case TradeViewCommandLock: {
            ASSERT_EQ(tradeView->GetLockState(), 1);
            QLineEdit* field = tradeView->LockWnd()->PasswordField()->GetEdit();
            field->setFocus();
            QTest::keyClicks(field, "123456");
            QTest::keyClick(field, Qt::Key_Return);
            ASSERT_TRUE(Settle());
            EXPECT_EQ(tradeView->GetLockState(), 0);
            break;
        }
        case TradeViewCommandSystemMenu:
            EXPECT_FALSE(entries.texts.empty());
            ChooseEveryMenuEntry(button, entries);
            break;
        case TradeViewCommandAccountMenu: EXPECT_FALSE(entries.texts.empty()) << button.id; break;
        case TradeViewCommandExit:
            // Asked, and declined.
            if (presenter.shown.size() == shownBefore + 1 && presenter.shown.back().text == "你确定要退出交易系统吗？")
                presenter.shown.pop_back();
            else
                Problem("exit did not ask");
            break;
        default: break;
        }
        CheckBoxes(shownBefore);
    }
    if (buttons.test.visible != 0 && !buttons.test.rect.isEmpty()) {
        presenter.step = "title bar test";
        tradeview_test::SPopupEntries entries;
        tradeview_test::ChooseInNextPopup("", entries);
        ClickBarButton(buttons.test);
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(entries.texts.empty());
    }

    // The fund page's buttons.
    ClickTab(2);
    PressPageButtons(tradeView->TitleBar()->Buttons().fund);

    for (const std::string& path : kNotBuiltYet)
        EXPECT_EQ(visited.count(path), 1u) << path << " is no longer there";
    for (const std::string& path : object->BusinessWnds().Paths())
        if (path.starts_with(kOtcFunds)) {
            EXPECT_EQ(visited.count(path), 1u) << path << " is not an entry of the fund page";
        }
    for (const SWindowRow& row : kWindows)
        EXPECT_EQ(visited.count(row.path), 1u) << row.path << " is no longer in the tree";
    // A window may keep an error answer to itself: every function asked on the way is answered.
    for (const std::string& function : UnansweredFunctions())
        problems.push_back("the demo does not answer " + function);
    ExpectNoProblems();
}

// The crawl's checks of the tree and the titles on a real display (a virtual X server with a
// window manager, the screen and the fonts as a desktop gives them to Qt; tests/CMakeLists.txt runs
// it at 1024×768 and 120 dpi, which Qt scales by 1.25): every page's labels with its groups open,
// and the title of every entry opened from the tree. The main window fills the screen's work area
// at the screen's dpi, for an investor who used the program before: the profile holds the tree
// width the view wrote at its last close, the default one. Skips on the offscreen platform.
class FunctionTreeOnXServer : public FunctionTreeCrawl {
protected:
    void SetUp() override
    {
        CALVOX_SKIP_UNLESS_ON_X_SERVER();
        ASSERT_TRUE(plat::WriteProfileString(temp.File("win.ini"), "CTradeView", "LeftWndWidth", "170"));
        const QScreen& screen = *QGuiApplication::primaryScreen();
        StartAt(qRound(screen.logicalDotsPerInch()), screen.availableGeometry().size());
    }

    // The entry opened and its title looked at; the windows themselves are the offscreen crawl's.
    void OpenForTheTitle(const std::string& page, const std::string& relative)
    {
        presenter.step = "\\" + page + "\\" + relative;
        const std::size_t shownBefore = presenter.shown.size();
        ClickEntry(relative);
        ASSERT_TRUE(Settle()) << presenter.step;
        CheckTitle(relative);
        presenter.shown.resize(shownBefore);
    }
};

TEST_P(FunctionTreeOnXServer, ShowsEveryTreeLabelAndEveryTitleWhole)
{
    VisitEveryPage([this](const std::string& page, const std::string& relative) { OpenForTheTitle(page, relative); });
    // The account selector on the fund page, whose bar leaves it more room, then on the stock page.
    CheckAccountSelector();
    ClickTab(0);
    OpenForTheTitle("股票", "买入");
    CheckAccountSelector();
    ExpectNoProblems();
}

INSTANTIATE_TEST_SUITE_P(Screens, FunctionTreeOnXServer, ::testing::Values(SCrawlScreen{"onXServer", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cell checks of the crawl: what fails a column of names, dates or times, and what passes.
TEST(CrawlCellKinds, TellCodesFromNamesAndDatesAndTimesFromOtherNumbers)
{
    const struct {
        const char* title;
        const char* text;
        bool fits;
    } cases[] = {
        {"币种", "人民币", true},        {"币种", "0", false},
        {"转账状态", "成功", true},      {"交收状态", "2", false},
        {"买卖方向", "融资回购", true},  {"买卖标志", "0B", false},
        {"委托日期", "20261215", true},  {"交收日期", "2026-12-15", true},
        {"发生日期", "20261315", false}, {"发生日期", "0", false},
        {"委托时间", "09:30:05", true},  {"委托时间", "093005", true},
        {"委托时间", "93005", false},    {"成交时间", "20261215 09:30:05", true},
        {"证券代码", "600000", true},    {"成交数量", "93005", true},
    };
    for (const auto& c : cases) {
        const ECellKind kind = CellKindOf(c.title);
        EXPECT_EQ(kind == ECellKind::Any || CellFits(kind, QString::fromUtf8(c.text)), c.fits)
            << c.title << " " << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FunctionTreeCrawl,
                         ::testing::Values(SCrawlScreen{"at96", 96, {1024, 720}},
                                           SCrawlScreen{"at120", 120, {1024, 768}},
                                           SCrawlScreen{"at120ScaledByQt", 96, {819, 614}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
