/*
 * Drives the price panel through its interface and child controls, and checks the texts, colours,
 * geometry, visibility and posted clicks that result. Every test starts with a fresh owner window
 * and a panel created on it at 96 dpi. Quotes are built by Quote or Stock, pushed in with SetQuote
 * or SetQuoteEx, and read back by control id through ExpectField, Text or Shown. The display mode
 * is set before the first quote, because it decides which fields are written and how volumes are
 * divided. The panel reads the clock through a callback onto m_serverTime, so a test picks the
 * trading phase by assigning that member before the next quote.
 */
#include "Business/Corvana/PricePanel/CDlgPrice.h"

#include "Business/Corvana/PricePanel/CMyStatic.h"
#include "Business/Corvana/PricePanel/CreatePricePanel.h"
#include "Business/Corvana/PricePanel/PricePanelLayout.h"
#include "Common/Messages/CommonMessages.h"
#include "Platform/Widgets/Fonts.h"
#include "Platform/WindowMessages.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace price_panel;

// These expected colours are spelled out as RGB values, so a changed colour in the panel fails a
// test instead of moving the expectation along with it.
constexpr QRgb kPriceRed = qRgb(255, 0, 0);
constexpr QRgb kPriceGreen = qRgb(0, 128, 0);
constexpr QRgb kPriceBlue = qRgb(0, 0, 255);
constexpr QRgb kPriceBlack = qRgb(0, 0, 0);

// The order view: a window with a widget that records the prices the panel hands it.
struct Owner : CWidgetWnd {
    // Kept in order of arrival. A price click carries the price parameter first, then 0 for a
    // press or 1 for a double click.
    std::vector<std::pair<WPARAM, LPARAM>> selections;

    Owner()
    {
        // The window needs a widget before Make runs, because CreatePricePanel returns null for an
        // owner without one.
        CreateWidgetWindow(new QWidget);
        GetWidget()->resize(400, 400);
        // The handler captures this, so an Owner must stay where it was built for as long as its
        // window lives.
        OnMessage(WM_HQWND_PRICESEL_CHANGE, [this](WPARAM w, LPARAM l) {
            selections.emplace_back(w, l);
            return LRESULT{0};
        });
    }
    // Destroying the window here ends message delivery while selections still exists. A test may
    // already have destroyed the window itself.
    ~Owner() override { DestroyWindow(); }
};

struct Book {
    float price;
    float volume;
};

// Builds a quote from scratch. Levels left out keep the record's initial values, which the panel
// shows as "-". The market argument must supply at least as many bytes as the market field holds,
// since memcpy doesn't stop at a terminator.
SQuoteRecord Quote(const char* market, const char* code, float close, float last, std::vector<Book> asks = {},
                   std::vector<Book> bids = {})
{
    SQuoteRecord quote;
    std::memcpy(quote.market.data(), market, quote.market.size());
    // Leaves the last byte of the field untouched, so even a code that fills the field keeps the
    // terminator of a zeroed record.
    std::strncpy(quote.code.data(), code, quote.code.size() - 1);
    quote.previousClose = close;
    quote.lastPrice = last;
    // Entry k of the list becomes level k + 1 of the book, so a list must not be longer than the
    // record's array.
    for (std::size_t k = 0; k < asks.size(); ++k)
        quote.asks[k] = {asks[k].price, asks[k].volume};
    for (std::size_t k = 0; k < bids.size(); ++k)
        quote.bids[k] = {bids[k].price, bids[k].volume};
    return quote;
}

// A Shanghai main-board stock (class 301) with a one-level book.
SQuoteRecord Stock(float ask, float bid, float close = 10.0f)
{
    // The last price equals the close, so by default only the book differs from a flat market.
    return Quote("SHHQ", "600000", close, close, {{ask, 100}}, {{bid, 100}});
}

// Holds the panel by a raw pointer that is released with Close(), not delete. A test that closes
// the panel itself must set m_panel to null, or TearDown would close it a second time. TearDown
// runs before m_owner is destroyed, so the panel normally goes before its owner.
class PricePanel : public ::testing::Test {
protected:
    void SetUp() override { Make(96); }
    void TearDown() override
    {
        if (m_panel != nullptr)
            m_panel->Close();
    }

    // Replaces the current panel, so a test can call it again for another dpi. The font scales in
    // whole pixels: 12 * 120 / 96 gives 15.
    void Make(int dpi)
    {
        if (m_panel != nullptr)
            m_panel->Close();
        // The callback reads m_serverTime at the moment it is called, not when the panel is
        // created. It captures the fixture, which outlives the panel because TearDown closes it.
        m_panel = CreatePricePanel(m_owner.GetSafeHwnd(), dpi, plat::SongFontPixels(12 * dpi / 96),
                                   [this] { return m_serverTime; });
        // A failed assertion returns from Make alone and not from the test that called it.
        ASSERT_NE(m_panel, nullptr);
    }

    IDlgPriceInterface& Panel() { return *m_panel; }
    // An unchecked cast that relies on CreatePricePanel returning a CDlgPrice.
    CDlgPrice& Dlg() { return *static_cast<CDlgPrice*>(m_panel); }
    QWidget* View() { return CWidgetWnd::WidgetOf(&Dlg()); }
    // Meant for value fields only: qobject_cast gives null for a control that is not a CMyStatic,
    // and the result is dereferenced at once. Labels are read through Text.
    CMyStatic& Value(int id) { return *qobject_cast<CMyStatic*>(Dlg().GetDlgItem(id)); }
    std::string Text(int id) { return Dlg().GetDlgItemText(id); }
    // Asks for the control's own hidden flag. isVisible would be false for every control here,
    // because the owner window is never shown.
    bool Shown(int id) { return !Dlg().GetDlgItem(id)->isHidden(); }

    // What a field shows: text, colour, clickable, right-aligned.
    void ExpectField(int id, const char* text, QRgb colour, bool clickable, bool right)
    {
        SCOPED_TRACE(id);
        CMyStatic& v = Value(id);
        EXPECT_EQ(v.Text().toStdString(), text);
        EXPECT_EQ(v.Colour(), colour);
        EXPECT_EQ(v.IsClickable(), clickable);
        EXPECT_EQ(v.IsRightAligned(), right);
    }

    // Sends the enter event first, because a field reports a press only while the mouse is over
    // it. Both events are delivered synchronously, so the field has handled them on return.
    void Click(int id, QEvent::Type type)
    {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&Value(id), &enter);
        QMouseEvent press(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Value(id), &press);
    }

    Owner m_owner;
    IDlgPriceInterface* m_panel = nullptr;
    // The time reads as HHMMSS, so this is 10:00:00.
    int m_serverTime = 100000;  // continuous trading
};

TEST_F(PricePanel, IsAChildOfTheOwnerAtTheTopLeftWithoutTheLimitRow)
{
    EXPECT_TRUE(plat::IsWindow(Panel().GetHwnd()));
    EXPECT_EQ(View()->parentWidget(), m_owner.GetWidget());
    // 236 is the height without the limit row; at 96 dpi the row would add 18.
    EXPECT_EQ(View()->geometry(), QRect(0, 0, 200, 236));
    EXPECT_FALSE(View()->isHidden());
    for (const int id : {kLimitRowLabelId, kLimitRowMiddleId, kLimitRowLeftId, kLimitRowRightId})
        EXPECT_FALSE(Shown(id)) << id;
    // The result is a void pointer, so it has to match the address of the interface part, which
    // can differ from the address of the CDlgPrice object.
    EXPECT_EQ(Panel().QueryInterface(0), static_cast<void*>(m_panel));
    EXPECT_EQ(Panel().QueryInterface(5621), nullptr);
    EXPECT_EQ(Panel().RelayToolTipEvent(nullptr), TRUE);

    // The handle is fetched first because the panel must not be used after Close. Clearing m_panel
    // then keeps TearDown from closing it again.
    const HWND hwnd = Panel().GetHwnd();
    Panel().Close();
    m_panel = nullptr;
    EXPECT_FALSE(plat::IsWindow(hwnd));
}

TEST_F(PricePanel, NeedsALiveOwnerWithAWidget)
{
    EXPECT_EQ(CreatePricePanel(kNullHwnd, 96, QFont(), {}), nullptr);
    // A message window has a valid handle but no widget, so it gets past the handle check and
    // tests the widget condition by itself.
    CWnd messageWindow;
    ASSERT_TRUE(messageWindow.CreateMessageWindow());
    EXPECT_EQ(CreatePricePanel(messageWindow.GetSafeHwnd(), 96, QFont(), {}), nullptr);
    messageWindow.DestroyWindow();
}

// The columns are laid out from the right edge of the 200 pixel width: 200 - 2 - 60 = 138, then
// 138 - 2 - 35 = 101, then 101 - 2 - 60 = 39. The row label stands outside these columns.
TEST_F(PricePanel, ValueColumnsSitAtTheRightOfThePanel)
{
    EXPECT_EQ(Dlg().GetDlgItem(kPriceRowRightId)->geometry(), QRect(138, 201, 60, 12));
    EXPECT_EQ(Dlg().GetDlgItem(kPriceRowMiddleId)->geometry().x(), 101);
    EXPECT_EQ(Dlg().GetDlgItem(kAskPriceIds[0])->geometry().x(), 39);
    EXPECT_EQ(Dlg().GetDlgItem(kLimitRowLabelId)->geometry().x(), 5);
}

TEST_F(PricePanel, OrderBookTextsAndColours)
{
    Panel().SetDisplayMode(1);
    // Mode 1 divides volumes by 100 and rounds: 149 gives 1, 150 gives 2, and 12345.9 is cut to
    // 12345 and gives 123. The second ask has neither price nor volume, and bids three to five are
    // left out altogether.
    Panel().SetQuote(
        Quote("SHHQ", "600000", 10.0f, 10.0f, {{10.05f, 149}, {0, 0}, {9.99f, 150}}, {{10.0f, 12345.9f}, {9.5f, 0}}),
        "%.2f", 11.0f, 9.0f);
    ExpectField(kAskPriceIds[0], "10.05", kPriceRed, true, false);
    ExpectField(kAskVolumeIds[0], "1", kPriceBlue, false, true);
    // No such price: "-", below the close.
    ExpectField(kAskPriceIds[1], "-", kPriceGreen, true, false);
    ExpectField(kAskVolumeIds[1], "-", kPriceBlue, false, true);
    ExpectField(kAskPriceIds[2], "9.99", kPriceGreen, true, false);
    ExpectField(kAskVolumeIds[2], "2", kPriceBlue, false, true);
    ExpectField(kBidPriceIds[0], "10.00", kPriceBlack, true, false);
    ExpectField(kBidVolumeIds[0], "123", kPriceRed, false, true);
    ExpectField(kBidVolumeIds[1], "-", kPriceRed, false, true);
    ExpectField(kBidPriceIds[4], "-", kPriceGreen, true, false);
}

TEST_F(PricePanel, PriceRowsAndTheirBounds)
{
    Panel().SetDisplayMode(1);
    // The owner's format applies to the last price, the close and both limits alike, so each shows
    // three decimals.
    Panel().SetQuote(Quote("SHHQ", "600000", 10.0f, 9.5f), "%.3f", 11.0f, 9.0f);
    ExpectField(kLastPriceId, "9.500", kPriceGreen, true, false);
    ExpectField(kPreviousCloseId, "10.000", kPriceBlack, true, false);
    ExpectField(kPriceRowRightId, "11.000", kPriceRed, true, true);
    ExpectField(kCloseRowRightId, "9.000", kPriceGreen, true, true);

    // Without a previous close every positive price is above it.
    Panel().SetQuote(Quote("SHHQ", "600000", 0.0f, 5.0f, {{5.01f, 100}}), "%.2f", 99999.0f, 0.0f);
    // A close of 0 shows "-" but stays black, as it is compared with itself. A limit-up of 99999
    // stands for no limit and a limit-down of 0 for no price, so both show "-" too.
    ExpectField(kPreviousCloseId, "-", kPriceBlack, true, false);
    ExpectField(kLastPriceId, "5.00", kPriceRed, true, false);
    ExpectField(kAskPriceIds[0], "5.01", kPriceRed, true, false);
    ExpectField(kPriceRowRightId, "-", kPriceRed, true, true);
    ExpectField(kCloseRowRightId, "-", kPriceGreen, true, true);
}

TEST_F(PricePanel, BondModeWithoutBondValuesShowsDashesAndTheLimitsInTheLimitRow)
{
    Panel().SetDisplayMode(3);
    EXPECT_EQ(Text(kPriceRowLabelId), "净价");
    EXPECT_EQ(Text(kCloseRowLabelId), "昨收");
    EXPECT_EQ(Text(kPriceRowMiddleId), "全价");
    EXPECT_EQ(Text(kCloseRowMiddleId), "利息");
    EXPECT_EQ(Text(kLimitRowLabelId), "涨停");
    EXPECT_EQ(Text(kLimitRowMiddleId), "跌停");
    // SetQuote carries no net price, full price or interest, so those three fields show "-" and
    // the record's last price of 100.5 appears nowhere. The limits move to the limit row because
    // the full price and the interest take their usual places.
    Panel().SetQuote(Quote("SHHQ", "019547", 100.0f, 100.5f), "%.2f", 110.0f, 90.0f);
    ExpectField(kLastPriceId, "-", kPriceRed, true, false);
    ExpectField(kPreviousCloseId, "100.00", kPriceBlack, true, false);
    ExpectField(kPriceRowRightId, "-", kPriceRed, true, true);
    ExpectField(kCloseRowRightId, "-", kPriceGreen, false, true);
    ExpectField(kLimitRowLeftId, "110.00", kPriceRed, true, false);
    ExpectField(kLimitRowRightId, "90.00", kPriceGreen, true, true);
}

TEST_F(PricePanel, BondModeShowsNetFullPriceAndInterestWithThreeDecimals)
{
    Panel().SetDisplayMode(3);
    // The last three arguments are the net price, the full price and the interest. The net price
    // of 100.25 fills the last-price field, not the record's 100.5. The interest keeps three
    // decimals although the owner's format asks for two.
    Panel().SetQuoteEx(Quote("SHHQ", "019547", 100.0f, 100.5f), "%.2f", 99999.0f, 90.0f, 0, 100.5f, 100.25f, 101.5f,
                       1.25f);
    ExpectField(kLastPriceId, "100.25", kPriceRed, true, false);
    ExpectField(kPreviousCloseId, "100.00", kPriceBlack, true, false);
    ExpectField(kPriceRowRightId, "101.50", kPriceRed, true, true);
    ExpectField(kCloseRowRightId, "1.250", kPriceGreen, false, true);
    ExpectField(kLimitRowLeftId, "-", kPriceRed, true, false);
    ExpectField(kLimitRowRightId, "90.00", kPriceGreen, true, true);
    // A net price not above the close is blue; no interest is "-".
    Panel().SetQuoteEx(Quote("SHHQ", "019547", 100.0f, 100.5f), "%.2f", 110.0f, 90.0f, 0, 0, 100.0f, 101.0f, 0);
    // Net price and close are both 100 here. Outside bond mode an equal price would be black.
    ExpectField(kLastPriceId, "100.00", kPriceBlue, true, false);
    ExpectField(kCloseRowRightId, "-", kPriceGreen, false, true);
}

TEST_F(PricePanel, PriceOnlyModesStillWriteTheirHiddenFields)
{
    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        Panel().SetDisplayMode(mode);
        Panel().SetQuote(Quote("SHHQ", "600000", 10.0f, 10.5f, {{10.6f, 155}}), "%.2f", 11.0f, 9.0f);
        EXPECT_FALSE(Shown(kPriceRowRightId));
        EXPECT_FALSE(Shown(kCloseRowRightId));
        EXPECT_EQ(Text(kPriceRowRightId), "11.00");
        EXPECT_EQ(Text(kCloseRowRightId), "9.00");
        // The same 155 shares show the different units: mode 2 divides by 100, and 1.55 rounds to
        // 2; mode 4 divides by 10, and 15.5 rounds to 16.
        EXPECT_EQ(Text(kAskVolumeIds[0]), mode == 2 ? "2" : "16");
        // SetQuoteEx in these modes writes the last price and the close alone.
        Panel().SetQuoteEx(Quote("SHHQ", "600000", 10.0f, 10.4f), "%.2f", 12.0f, 8.0f, 0, 0, 0, 0, 0);
        EXPECT_EQ(Text(kLastPriceId), "10.40");
        // The limit-up of 12 in the second quote is ignored, so the text from the earlier SetQuote
        // is still there.
        EXPECT_EQ(Text(kPriceRowRightId), "11.00");
    }
}

// Values passed to SetTradingUnit don't stick here: the unit stays 100 in mode 1 and 10 in mode 3.
// An unknown mode such as 7 puts it back to 100.
TEST_F(PricePanel, TheDisplayModeDecidesTheTradingUnit)
{
    Panel().SetDisplayMode(1);
    Panel().SetTradingUnit(5);
    EXPECT_EQ(Dlg().TradingUnit(), 100);
    Panel().SetQuote(Quote("SHHQ", "600000", 10.0f, 10.0f, {{10.0f, 150}}), "%.2f", 11.0f, 9.0f);
    EXPECT_EQ(Text(kAskVolumeIds[0]), "2");
    Panel().SetDisplayMode(3);
    Panel().SetTradingUnit(1000);
    EXPECT_EQ(Dlg().TradingUnit(), 10);
    Panel().SetDisplayMode(7);
    EXPECT_EQ(Dlg().TradingUnit(), 100);
}

// Going back to mode 1 shows the right-hand values again but not the middle labels. Their texts
// are still rewritten while hidden, so text and visibility have to be checked separately.
TEST_F(PricePanel, ModeTwoHidesTheMiddleLabelsForGood)
{
    Panel().SetDisplayMode(2);
    EXPECT_FALSE(Shown(kPriceRowMiddleId));
    EXPECT_FALSE(Shown(kCloseRowMiddleId));
    Panel().SetDisplayMode(1);
    EXPECT_TRUE(Shown(kPriceRowRightId));
    EXPECT_TRUE(Shown(kCloseRowRightId));
    EXPECT_FALSE(Shown(kPriceRowMiddleId));
    EXPECT_EQ(Text(kPriceRowMiddleId), "涨停");
    EXPECT_EQ(Text(kLimitRowLabelId), "买限!");
    EXPECT_EQ(Text(kLimitRowMiddleId), "卖限!");
    // An unknown mode leaves the labels as they are.
    Panel().SetDisplayMode(3);
    Panel().SetDisplayMode(9);
    EXPECT_EQ(Text(kPriceRowLabelId), "净价");
}

TEST_F(PricePanel, LimitRowFollowsTheBondModeAndTheFlag)
{
    // Moved away from the origin so that the later geometry checks also prove that resizing keeps
    // the panel's position.
    View()->move(10, 20);
    Panel().ShowLimitRow(FALSE);
    Panel().SetDisplayMode(3);
    EXPECT_TRUE(Shown(kLimitRowLeftId));
    EXPECT_TRUE(Shown(kLimitRowLabelId));
    // Bond mode shows the limit row even with the flag off, and the height grows from 236 to 236 +
    // 18 = 254.
    EXPECT_EQ(View()->geometry(), QRect(10, 20, 200, 254));
    Panel().ShowLimitRow(FALSE);  // a view passing its flag keeps a bond's limits in view
    EXPECT_TRUE(Shown(kLimitRowRightId));
    EXPECT_TRUE(Shown(kLimitRowMiddleId));
    EXPECT_EQ(View()->geometry(), QRect(10, 20, 200, 254));
    // Leaving bond mode makes the flag count again. It was last set to FALSE, so the row goes
    // away.
    Panel().SetDisplayMode(1);
    EXPECT_FALSE(Shown(kLimitRowRightId));
    EXPECT_EQ(View()->height(), 236);
    Panel().ShowLimitRow(TRUE);
    EXPECT_TRUE(Shown(kLimitRowRightId));
    EXPECT_TRUE(Shown(kLimitRowMiddleId));
    EXPECT_EQ(View()->geometry(), QRect(10, 20, 200, 254));
    EXPECT_EQ(Dlg().GetDlgItem(kLimitRowRightId)->geometry().x(), 138);
    Panel().ShowLimitRow(FALSE);
    EXPECT_FALSE(Shown(kLimitRowLeftId));
    EXPECT_EQ(View()->height(), 236);
}

// The factor is 1.25 and fractions are cut: the limit row's 18 becomes 22.5 and then 22, so the
// full height is 295 + 22 = 317. The right column starts at 250 - 2 - 75 = 173.
TEST_F(PricePanel, SizesScaleWithTheHostsDpi)
{
    Make(120);
    EXPECT_EQ(View()->size(), QSize(250, 295));
    Panel().ShowLimitRow(TRUE);
    EXPECT_EQ(View()->size(), QSize(250, 317));
    EXPECT_EQ(Dlg().GetDlgItem(kPriceRowRightId)->geometry().x(), 173);
}

TEST_F(PricePanel, BuyAndSellLimitsInStockMode)
{
    Panel().SetDisplayMode(1);
    Panel().ShowLimitRow(TRUE);
    Panel().SetQuote(Stock(10.0f, 10.0f), "%.2f", 11.0f, 9.0f);
    // The buy limit is 102% of the lowest ask and the sell limit is 98% of the highest bid.
    ExpectField(kLimitRowLeftId, "10.20", kPriceRed, true, false);
    ExpectField(kLimitRowRightId, "9.80", kPriceGreen, true, true);
    // At a low price the fixed distance of 0.10 is the wider one and wins: 102% of 3.00 would be
    // only 3.06, and 98% would be 2.94.
    Panel().SetQuote(Stock(3.0f, 3.0f, 3.0f), "%.2f", 3.3f, 2.7f);
    EXPECT_EQ(Text(kLimitRowLeftId), "3.10");
    EXPECT_EQ(Text(kLimitRowRightId), "2.90");
    // SetQuoteEx in stock mode shows the same.
    Panel().SetQuoteEx(Stock(10.0f, 10.0f), "%.2f", 11.0f, 9.0f, 0, 10.0f, 0, 0, 0);
    EXPECT_EQ(Text(kLimitRowLeftId), "10.20");
    EXPECT_EQ(Text(kPriceRowRightId), "11.00");
    // The limit-up price binds, and none at all gives none.
    Panel().SetQuote(Stock(10.0f, 10.0f), "%.2f", 10.1f, 9.0f);
    EXPECT_EQ(Text(kLimitRowLeftId), "10.10");
    Panel().SetQuote(Stock(10.0f, 10.0f), "%.2f", 0.0f, 9.0f);
    EXPECT_EQ(Text(kLimitRowLeftId), "-");
    EXPECT_EQ(Text(kPriceRowRightId), "-");
    // Other modes leave the limit row to the bond values or hidden.
    Panel().SetDisplayMode(2);
    // In mode 1 this quote would give a buy limit of 20.40, below the limit-up of 22. The "-"
    // proves that mode 2 doesn't write it.
    Panel().SetQuote(Stock(20.0f, 20.0f), "%.2f", 22.0f, 18.0f);
    EXPECT_EQ(Text(kLimitRowLeftId), "-");
}

TEST_F(PricePanel, NoLimitsDuringTheCallAuctions)
{
    Panel().SetDisplayMode(1);
    // The cases sit on the edges of two windows without limits, 9:15:00 to 9:25:00 and 14:57:00 to
    // 15:00:00. Both ends belong to the window, and one second past either end the limits are
    // back.
    const struct {
        int time;
        const char* buy;
    } cases[] = {{91500, "-"},      {92000, "-"},  {92500, "-"},  {92501, "10.20"},
                 {145659, "10.20"}, {145700, "-"}, {150000, "-"}, {150001, "10.20"}};
    for (const auto& c : cases) {
        m_serverTime = c.time;
        Panel().SetQuote(Stock(10.0f, 10.0f), "%.2f", 11.0f, 9.0f);
        EXPECT_EQ(Text(kLimitRowLeftId), c.buy) << c.time;
        EXPECT_EQ(Text(kLimitRowRightId), std::string(c.buy) == "-" ? "-" : "9.80") << c.time;
    }
}

// Counts the times a widget's tooltip is set.
struct TipChanges : QObject {
    int count = 0;
    // Returns false so that the event still reaches the widget. Qt sends this event on every
    // setToolTip call, even for an unchanged text, so needless updates are counted as well.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::ToolTipChange ? 1 : 0;
        return false;
    }
};

TEST_F(PricePanel, LimitTipsFollowTheClassAndChangeOnlyWithIt)
{
    QWidget* buyLabel = Dlg().GetDlgItem(kLimitRowLabelId);
    QWidget* sellLabel = Dlg().GetDlgItem(kLimitRowMiddleId);
    Panel().SetDisplayMode(1);
    TipChanges changes;
    // Installed after the mode is set, because a mode change writes the tips too and would spoil
    // the count.
    buyLabel->installEventFilter(&changes);

    Panel().SetQuote(Stock(10.0f, 10.0f), "%.2f", 11.0f, 9.0f);
    // Another price in the same class, so the count must stay at 1.
    Panel().SetQuote(Stock(10.1f, 10.0f), "%.2f", 11.0f, 9.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(buyLabel->toolTip().contains(QString::fromUtf8("买限：买入基准价格的102%和")));
    EXPECT_TRUE(buyLabel->toolTip().contains(QString::fromUtf8("连续竞价阶段，限价申报的买单报价不应高于买限。")));
    EXPECT_TRUE(sellLabel->toolTip().contains(QString::fromUtf8("卖限：卖出基准价格的98%和")));

    Panel().SetQuote(Quote("SHHQ", "688001", 10.0f, 10.0f, {{10.0f, 100}}), "%.2f", 11.0f, 9.0f);
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(buyLabel->toolTip().contains(QString::fromUtf8("买限：买入基准价格的102%。")));
    Panel().SetQuote(Quote("BJHQ", "430001", 10.0f, 10.0f, {{10.0f, 100}}), "%.2f", 11.0f, 9.0f);
    EXPECT_TRUE(sellLabel->toolTip().contains(QString::fromUtf8("卖限：卖出基准价格的95%")));

    // A class without a rule leaves the explanation alone.
    Panel().SetQuote(Quote("SHHQ", "510050", 10.0f, 10.0f, {{10.0f, 100}}), "%.2f", 11.0f, 9.0f);
    // One change for each of the four classes seen so far. The class without a rule also replaces
    // the tip, dropping the limit line but keeping the explanation of the base price.
    EXPECT_EQ(changes.count, 4);
    EXPECT_FALSE(buyLabel->toolTip().contains(QString::fromUtf8("买限：")));
    EXPECT_TRUE(buyLabel->toolTip().contains(QString::fromUtf8("买入基准价格：为即时揭示的最低卖出申报价格")));

    // A new display mode empties both.
    Panel().SetDisplayMode(1);
    EXPECT_TRUE(buyLabel->toolTip().isEmpty());
    EXPECT_TRUE(sellLabel->toolTip().isEmpty());
    // The panel lives on until TearDown while the filter object ends with this test body, so it is
    // detached first.
    buyLabel->removeEventFilter(&changes);
}

TEST_F(PricePanel, ClicksArePostedToTheOwner)
{
    Panel().SetDisplayMode(1);
    Panel().SetQuote(Quote("SHHQ", "600000", 10.0f, 10.05f), "%.2f", 11.0f, 9.0f);
    Click(kLastPriceId, QEvent::MouseButtonPress);
    // A sent message would already have reached the handler; a posted one waits for
    // ProcessPendingMessages.
    EXPECT_TRUE(m_owner.selections.empty()) << "posted, not sent";
    plat::ProcessPendingMessages();
    Click(kLastPriceId, QEvent::MouseButtonDblClick);
    // A field that shows "-" still reports, a price of 0; a volume never does.
    Click(kAskPriceIds[0], QEvent::MouseButtonPress);
    Click(kAskVolumeIds[0], QEvent::MouseButtonPress);
    plat::ProcessPendingMessages();
    // Four clicks leave three entries. The price 10.05 becomes 10.05 * 10000 + 1 = 100501, and the
    // "-" field reports 0 * 10000 + 1 = 1.
    EXPECT_EQ(m_owner.selections, (std::vector<std::pair<WPARAM, LPARAM>>{{100501, 0}, {100501, 1}, {1, 0}}));
}

TEST_F(PricePanel, ClearQuoteEmptiesEveryValueAndKeepsTheirLook)
{
    Panel().SetDisplayMode(3);
    Panel().SetQuoteEx(Stock(10.0f, 9.0f), "%.2f", 11.0f, 9.0f, 0, 0, 10.0f, 10.5f, 0.5f);
    Panel().ClearQuote();
    // The value fields have consecutive ids. Cleared means an empty text and not "-", which
    // matters because an empty field no longer reports clicks.
    for (int id = kFirstValueId; id < kFirstValueId + kValueCount; ++id)
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Value(kAskVolumeIds[0]).Colour(), kPriceBlue);
    EXPECT_FALSE(Value(kCloseRowRightId).IsClickable());
}

TEST_F(PricePanel, OutlivesItsWidgetUntilClosed)
{
    // The owner's window goes first, taking the panel's window and widget with it.
    m_owner.DestroyWindow();
    // Carries out any pending deleteLater calls, since no event loop is running to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The panel object is still valid with its window gone. The calls that follow have no controls
    // to write to and only need to return without crashing; TearDown then closes the panel as
    // usual.
    EXPECT_EQ(Panel().GetHwnd(), kNullHwnd);
    Panel().SetDisplayMode(3);
    Panel().SetQuote(Stock(10.0f, 10.0f), "%.2f", 11.0f, 9.0f);
    Panel().ClearQuote();
    Panel().ShowLimitRow(TRUE);
}

}  // namespace
