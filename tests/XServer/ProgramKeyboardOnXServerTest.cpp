// Where the program leaves the keyboard and its windows, on a real X display, as an investor meets
// them: a view opened by a click into the function tree keeps the keyboard in the main window, on
// its first field where it has one; the trade notice that the trading view's poll brings while
// the investor types into a modal dialog's field takes none of the keys typed and shows beside
// the dialog, not under it; and, with a window manager, a modal dialog minimised on its own comes
// back at once. Keys and clicks go through the X server's own input (xdotool), the notice comes
// from the view's own poll after a buy that the demo's peer fills.
#include "ProgramOnXServer.h"

#include <QClipboard>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace xprogram;

// The demo's stock bought at its highest ask, which the peer fills at once.
constexpr const char* kStockCode = "000001";
constexpr const char* kBuyPrice = "11.25";
constexpr const char* kBuyQuantity = "100";
// The 买入 view's code, price and quantity fields, from the trading screen's top-left corner at
// 96 dpi.
constexpr QPoint kBuyCode(404, 75);
constexpr QPoint kBuyPriceField(396, 121);
constexpr QPoint kBuyQuantityField(388, 231);
const QString kBuyConfirmation = QStringLiteral("买入交易确认");
const QString kTradeNotice = QStringLiteral("成交回报");
// How many digits are typed once the notice has come, one a poll apart: the view's refresh that
// the notice brings (its download's progress window) runs meanwhile.
constexpr int kDigitsAfterTheNotice = 12;
// The height of a line of the group editor's notes, and how far left of its red 参考 note a
// point inside the 占用资金 field lies (past the unit 万 between them), at 96 dpi.
constexpr int kNoteHeight = 12;
constexpr int kFundsFieldFromNote = 40;
// How long a minimised modal dialog may take to come back.
constexpr int kRestoreCapMs = 10'000;
// The function tree's icons lie between these columns of the trading screen at 96 dpi, one on
// every row, a group's expander left of them.
constexpr int kTreeIconsLeft = 24;
constexpr int kTreeIconsRight = 40;
// Entries of the stock page's tree, by their row in the conditional-order edition's menu, and the
// start of the field of each view that takes the keys typed first (from the trading screen's
// top-left corner at 96 dpi), none for a view without a field to type into.
struct STreeEntry {
    const char* name;
    std::size_t row;
    std::optional<QRect> field;
};
const STreeEntry kTreeEntries[] = {
    {"条件下单", 4, std::nullopt},            // lists, choices and a date it keeps disabled
    {"买入", 0, QRect(282, 70, 60, 10)},      // 证券代码
    {"对买对卖", 6, QRect(282, 97, 60, 10)},  // 证券代码 of the buy column
};
// Digits typed into a view's first field: part of a code, which asks nothing yet.
constexpr const char* kTypedDigits = "600";
// The grey below which a pixel of a field is its text's (the small digits are drawn smoothed).
constexpr int kInkGrey = 200;

class ProgramKeyboardOnXServer : public ProgramOnXServer {
protected:
    // The top-level window (a window manager's frame, where there is one) that has the keyboard,
    // 0 when none of the screen's windows has it (the root, or nothing).
    static unsigned long KeyboardTop() { return xserver::TopLevelOf(xserver::FocusWindow()); }
    static bool KeyboardIn(const SWindow& window)
    {
        const unsigned long top = KeyboardTop();
        return top != 0 && top == xserver::TopLevelOf(window.id.toULong());
    }
    // Where the keyboard is, for a failure's message.
    std::string KeyboardPlace()
    {
        const unsigned long focus = xserver::FocusWindow();
        const unsigned long top = xserver::TopLevelOf(focus);
        std::string place = "focus window " + std::to_string(focus);
        for (const SWindow& window : ShownWindows(m_program->Pid()))
            if (top != 0 && xserver::TopLevelOf(window.id.toULong()) == top)
                place += " in [" + window.name.toStdString() + "]";
        return place + ";" + ShownNames();
    }

    // The centres of the function tree's rows on the screen, top to bottom, found by their icons:
    // below the page tabs the tree is white, and each row's icon leaves a band of lines in the
    // icons' columns, with white lines between two rows.
    static std::vector<QPoint> TreeRows(const SWindow& frame)
    {
        const QRect place = ClientGeometry(frame.id);
        const QImage shown = GrabScreen(place);
        const auto blank = [&](int y) {
            for (int x = kTreeIconsLeft; x < kTreeIconsRight; ++x)
                if (shown.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
            return true;
        };
        int y = 0;
        while (y < shown.height() && !blank(y))
            ++y;
        std::vector<QPoint> rows;
        for (int top = -1; y < shown.height(); ++y) {
            if (!blank(y) && top < 0) {
                top = y;
            } else if (blank(y) && top >= 0) {
                rows.push_back(place.topLeft() + QPoint((kTreeIconsLeft + kTreeIconsRight) / 2, (top + y - 1) / 2));
                top = -1;
            }
        }
        return rows;
    }

    // The pixels of text in a grab of a field: darker than the light greys of its ground.
    static qint64 InkOf(const QImage& image)
    {
        qint64 ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < kInkGrey ? 1 : 0;
        return ink;
    }

    // Buys the demo's stock through the 买入 view as the investor does: the code, the price and the
    // quantity each clicked into and typed, then Return; the confirmation is accepted and the box
    // that says the order went is answered.
    void Buy(const SWindow& frame)
    {
        OpenThePage(frame, "\\股票\\买入");
        if (HasFatalFailure())
            return;
        const QPoint corner = ClientGeometry(frame.id).topLeft();
        TypeInto(corner + kBuyCode, kStockCode);
        // The code's answers fill the price in, which the price typed then replaces.
        (void)SettledGrab(frame);
        TypeInto(corner + kBuyPriceField, kBuyPrice);
        TypeInto(corner + kBuyQuantityField, kBuyQuantity);
        const QSet<QString> before = ShownIds();
        (void)XdoTool({QStringLiteral("key"), QStringLiteral("Return")});
        const std::optional<SWindow> confirmation = WaitForNamedWindow(kBuyConfirmation);
        ASSERT_TRUE(confirmation) << "no confirmation of the buy" << ShownNames();
        PressIn(*confirmation, "Return");
        const std::optional<SWindow> box = WaitForWindowWhere(
            [&](const SWindow& window) {
                return !before.contains(window.id) && window.id != confirmation->id && !ComesAnyTime(window.name);
            },
            kStepCapMs);
        ASSERT_TRUE(box) << "no answer to the buy" << ShownNames();
        PressIn(*box, "Return");
        ASSERT_TRUE(PollUntil([&] { return !ShownIds().contains(box->id); }, kStepCapMs)) << ShownNames();
    }

    // A point inside the group editor's 占用资金 field: the field ends, after the unit 万, where
    // the red 参考 note begins, the topmost red text of the editor.
    static std::optional<QPoint> FundsField(const SWindow& editor)
    {
        const QRect place = ClientGeometry(editor.id);
        const QImage shown = GrabScreen(place);
        std::optional<QPoint> first;
        for (int y = 0; y < shown.height() && !first; ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (IsLockRed(shown.pixel(x, y))) {
                    first = QPoint(x, y);
                    break;
                }
        if (!first)
            return std::nullopt;
        int left = first->x();
        for (int y = first->y(); y < std::min(first->y() + kNoteHeight, shown.height()); ++y)
            for (int x = 0; x < left; ++x)
                if (IsLockRed(shown.pixel(x, y)))
                    left = x;
        return place.topLeft() + QPoint(left - kFundsFieldFromNote, first->y() + kNoteHeight / 2);
    }

    // Clicks into a field and types text there in place of what it holds.
    static void TypeInto(QPoint field, const char* text)
    {
        ClickAt(field);
        (void)XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        TypeText(text);
    }

    static void TypeText(const char* text)
    {
        (void)XdoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QLatin1String(text)});
    }

    // What the field that has the keyboard holds, copied from it as the investor copies it; given
    // a while to reach the clipboard as expected.
    static QString CopiedFromTheField(const QString& expected)
    {
        (void)XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        QString copied;
        (void)PollUntil(
            [&] {
                copied = QGuiApplication::clipboard()->text();
                return copied == expected;
            },
            kPollMs * 8);
        return copied;
    }
};

// Each view opened by a click on its entry of the function tree leaves the keyboard in the main
// window once its download has ended (without a window manager the conditional-order view's
// download showed its progress window with the keyboard and hid it, which left the keyboard with
// the screen's root), and a view with a field to type into takes the digits typed next there.
TEST_F(ProgramKeyboardOnXServer, AViewOpenedFromTheTreeKeepsTheKeyboardOnItsFirstField)
{
    StartPeers();
    if (HasFatalFailure())
        return;
    const std::optional<SWindow> frame = StartAtTheTradingScreen();
    ASSERT_TRUE(frame);
    // The program gives its main window the keyboard once the login has ended.
    ASSERT_TRUE(PollUntil([&] { return KeyboardIn(*frame); }, kStepCapMs)) << KeyboardPlace();
    const std::vector<QPoint> rows = TreeRows(*frame);
    const QSet<QString> shownBefore = ShownIds();
    for (const STreeEntry& entry : kTreeEntries) {
        SCOPED_TRACE(entry.name);
        ASSERT_GT(rows.size(), entry.row) << "the tree shows " << rows.size() << " rows";
        const QImage before = GrabWindow(*frame);
        ClickAt(rows[entry.row]);
        ASSERT_TRUE(PollUntil([&] { return ChangedShare(before, GrabWindow(*frame)) > 0.02; }, kStepCapMs))
            << "the view did not open" << ShownNames();
        // The download has ended once no window of the view's own shows and the screen stands still.
        ASSERT_TRUE(PollUntil(
            [&] {
                for (const SWindow& window : ShownWindows(m_program->Pid()))
                    if (!shownBefore.contains(window.id) && !ComesAnyTime(window.name))
                        return false;
                return true;
            },
            kStepCapMs))
            << ShownNames();
        (void)SettledGrab(*frame);
        EXPECT_TRUE(KeyboardIn(*frame)) << KeyboardPlace();
        if (!entry.field)
            continue;
        const QRect field = entry.field->translated(ClientGeometry(frame->id).topLeft());
        const qint64 inkBefore = InkOf(GrabScreen(field));
        TypeText(kTypedDigits);
        EXPECT_TRUE(PollUntil([&] { return InkOf(GrabScreen(field)) > inkBefore + kContentPixels; }, kStepCapMs))
            << "the digits do not show in the field; " << KeyboardPlace();
        // The field that has the keyboard holds them.
        EXPECT_EQ(CopiedFromTheField(QLatin1String(kTypedDigits)).toStdString(), kTypedDigits) << KeyboardPlace();
    }
}

// The conditional-order view's editor of a new buy group (a modal dialog the view owns) typed
// into, its 占用资金 field a digit at a time, until the poll's notice of the buy has come and for
// a while after, as the notice's refresh of the view runs: every digit lands in the field, which
// keeps the keyboard, and the notice shows clear of the dialog or above it.
TEST_F(ProgramKeyboardOnXServer, ATradeNoticeLeavesEveryKeyInTheModalDialogsFieldAndShowsBesideIt)
{
    StartPeers();
    if (HasFatalFailure())
        return;
    const std::optional<SWindow> frame = StartAtTheTradingScreen();
    ASSERT_TRUE(frame);
    (void)XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), frame->id});
    Buy(*frame);
    if (HasFatalFailure())
        return;
    const std::optional<SWindow> dialog = OpenTheConditionalOrderEditor(*frame);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(PollUntil([&] { return KeyboardIn(*dialog); }, kStepCapMs)) << KeyboardPlace();
    const std::optional<QPoint> funds = FundsField(*dialog);
    ASSERT_TRUE(funds) << "no 参考 beside the 占用资金 field";
    ClickAt(*funds);
    // What the field shows is replaced by the digits typed.
    (void)XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    QString typed;
    const auto typeDigit = [&] {
        const QString digit = QString::number((typed.size() + 1) % 10);
        (void)XdoTool({QStringLiteral("type"), digit});
        typed += digit;
    };
    std::optional<SWindow> notice;
    ASSERT_TRUE(PollUntil(
                    [&] {
                        typeDigit();
                        for (const SWindow& window : ShownWindows(m_program->Pid()))
                            if (window.name == kTradeNotice)
                                notice = window;
                        return notice.has_value() || !m_program->Running();
                    },
                    kStepCapMs) &&
                notice)
        << "no trade notice" << ShownNames();
    for (int i = 0; i < kDigitsAfterTheNotice; ++i) {
        QThread::msleep(kPollMs);
        typeDigit();
    }
    EXPECT_TRUE(KeyboardIn(*dialog)) << KeyboardPlace();
    EXPECT_EQ(CopiedFromTheField(typed).toStdString(), typed.toStdString()) << KeyboardPlace();
    // The notice is still on the screen, beside the dialog or above it.
    EXPECT_TRUE(ShownIds().contains(notice->id)) << ShownNames();
    const QRect noticePlace = FramedGeometry(notice->id);
    const QRect dialogPlace = FramedGeometry(dialog->id);
    EXPECT_TRUE(!noticePlace.intersects(dialogPlace) ||
                xserver::WindowStandsAbove(notice->id.toULong(), dialog->id.toULong()))
        << "the notice lies under the dialog";
    Save(GrabScreen(QGuiApplication::primaryScreen()->geometry()),
         xserver::WithAWindowManager() ? "notice-wm.png" : "notice.png");
}

// With a window manager: the settings dialog minimised as its frame's button does comes back.
TEST_F(ProgramKeyboardOnXServer, AModalDialogMinimisedOnItsOwnComesBack)
{
    if (!xserver::WithAWindowManager())
        GTEST_SKIP() << "with a window manager only: nothing else minimises a window";
    StartPeers();
    if (HasFatalFailure())
        return;
    const std::optional<SWindow> frame = StartAtTheTradingScreen();
    ASSERT_TRUE(frame);
    const std::optional<SWindow> dialog = OpenAPluginDialog(*frame);
    ASSERT_TRUE(dialog);
    const unsigned long id = dialog->id.toULong();
    xserver::CWmStateWatch watch(id);
    xserver::Iconify(id);
    ASSERT_TRUE(PollUntil([&] { return watch.Changes() > 0; }, kStepCapMs)) << "the dialog was not minimised";
    QElapsedTimer minimised;
    minimised.start();
    EXPECT_TRUE(PollUntil([&] { return !xserver::IsIconic(id); }, kRestoreCapMs)) << "the dialog stays iconic";
    std::printf("the dialog was back %lld ms after the window manager minimised it\n",
                static_cast<long long>(minimised.elapsed()));
    EXPECT_FALSE(xserver::IsIconic(frame->id.toULong()));
}

}  // namespace
