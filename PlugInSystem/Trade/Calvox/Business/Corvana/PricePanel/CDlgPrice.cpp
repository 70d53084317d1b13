/*
 * Fills a price panel with a security's five-field price rows, its order book and an optional
 * limit row, and reports clicks on prices to an owner window. Create builds the view and registers
 * its controls; until then the value and label setters do nothing. The display mode decides the
 * labels, the trading unit and which fields a quote fills, while each quote first stores its price
 * format, which the later texts and the price tick read. Changing the mode does not rewrite the
 * values, so a new quote has to follow.
 */
#include "Business/Corvana/PricePanel/CDlgPrice.h"

#include "Business/Corvana/PricePanel/CMyStatic.h"
#include "Business/Corvana/PricePanel/CPricePanelView.h"
#include "Business/Corvana/PricePanel/LimitTips.h"
#include "Business/Corvana/PricePanel/PriceFieldTexts.h"
#include "Business/Corvana/PricePanel/PricePanelLayout.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Securities/SecurityClass.h"
#include "Platform/Widgets/Fonts.h"
#include "Platform/WindowMessages.h"

#include <QLabel>

namespace {

// The template's font: "宋体" 9 points.
constexpr int kTemplatePoints = 9;

// Volumes are counted in lots of 100 shares, bonds and the modes priced by the piece in lots of 10.
constexpr int kShareLot = 100;
constexpr int kPieceLot = 10;

constexpr int kBondMode = 3;

// Modes other than 3 and 4, unlisted ones included, fall back to lots of 100.
int TradingUnitOfMode(int mode)
{
    return mode == kBondMode || mode == 4 ? kPieceLot : kShareLot;
}

// What a display mode writes into the labels; null leaves a label alone.
struct SModeLabels {
    int mode;
    const char* priceRow;
    const char* closeRow;
    const char* priceMiddle;  // shown again: never; hidden: by mode 2
    const char* closeMiddle;
    bool rightValuesShown;
    // These two are the words of the labels kLimitRowLabelId and kLimitRowMiddleId; the control
    // kLimitRowLeftId, despite the similar name, holds a price.
    const char* limitRowLeft;
    const char* limitRowMiddle;
};

// The null limit words of modes 2 and 4 keep what the mode before wrote: going from mode 3 to 4
// leaves "涨停" and "跌停" in that row.
constexpr SModeLabels kModeLabels[] = {
    {1, "现价", "昨收", "涨停", "跌停", true, "买限!", "卖限!"},
    {2, "现价", "昨收", nullptr, nullptr, false, nullptr, nullptr},
    {kBondMode, "净价", "昨收", "全价", "利息", true, "涨停", "跌停"},
    {4, "现价", "昨收", "涨停", "跌停", false, nullptr, nullptr},
};

// Null for an unlisted mode; SetDisplayMode then keeps the current words and still updates the
// limit row and the unit.
const SModeLabels* LabelsOfMode(int mode)
{
    for (const SModeLabels& labels : kModeLabels)
        if (labels.mode == mode)
            return &labels;
    return nullptr;
}

}  // namespace

CDlgPrice::CDlgPrice(HWND owner, int dpi, const QFont& valueFont, ServerTimeFunction serverTime)
    : m_owner(owner), m_dpi(dpi > 0 ? dpi : 96), m_valueFont(valueFont), m_serverTime(std::move(serverTime)),
      m_priceFormat(price_text::kDefaultPriceFormat)
{
}

CDlgPrice::~CDlgPrice() = default;

// Works once: false when the window already exists or the parent has no widget. A view whose
// window could not be made is deleted here, and m_view is set only after success, so the null
// checks elsewhere hold.
bool CDlgPrice::Create(CWnd* parent)
{
    if (GetSafeHwnd() != kNullHwnd || WidgetOf(parent) == nullptr)
        return false;
    auto* view = new CPricePanelView(m_dpi, plat::SongFontPixels(PointsToPixels(kTemplatePoints, m_dpi)), m_valueFont);
    if (!CreateWidgetWindow(view, parent)) {
        delete view;
        return false;
    }
    m_view = view;
    // The view may outlive this object by a moment (it is deleted later): a click then finds
    // the handle gone and reaches nothing.
    const HWND self = GetSafeHwnd();
    // Controls with id 0 are never addressed later and are not registered. For the rest, a value
    // gets the click handler and whatever is not a value is registered as a label.
    for (const price_panel::SPanelControl& control : price_panel::PanelTemplate()) {
        if (control.id == 0)
            continue;
        if (CMyStatic* value = view->Value(control.id)) {
            value->SetClickHandler([this, self](WPARAM price, LPARAM doubleClick) {
                if (plat::IsWindow(self))
                    OnPriceSelected(price, doubleClick);
            });
            AddControl(control.id, value);
        } else {
            AddControl(control.id, view->Label(control.id));
        }
    }
    const price_panel::SPanelSize size = price_panel::PanelSize(m_dpi);
    MoveWindow(0, 0, size.width, size.baseHeight);
    view->LayoutValueColumns();
    // The panel was just given its base height, which has no room for the limit row, so its four
    // controls start hidden.
    for (const int id : {price_panel::kLimitRowLabelId, price_panel::kLimitRowMiddleId, price_panel::kLimitRowLeftId,
                         price_panel::kLimitRowRightId})
        ShowControl(id, false);
    return true;
}

// The cast comes before the conversion to void*, because a base class may lie at another address
// than the object; a caller must cast the result back to IDlgPriceInterface* and nothing else.
void* CDlgPrice::QueryInterface(int id)
{
    return id == 0 ? static_cast<IDlgPriceInterface*>(this) : nullptr;
}

// The object deletes itself, so it must have been created with new, and the caller must not touch
// it after this call.
void CDlgPrice::Close()
{
    DestroyWindow();
    delete this;
}

// The price rows are written in every mode, and the bond mode then overwrites the last price and
// both right-hand values; the previous close stays as ShowPriceRows wrote it.
void CDlgPrice::SetQuote(SQuoteRecord quote, const char* priceFormat, float limitUp, float limitDown)
{
    BeginQuote(quote, priceFormat);
    ShowPriceRows(quote, limitUp, limitDown);
    switch (m_displayMode) {
    case 1: ShowTradingLimits(quote, limitUp, limitDown); break;
    case kBondMode:
        // A quote without the bond values: the bond fields show nothing, the limit row the
        // limit prices.
        SetValue(price_panel::kLastPriceId, price_text::kNoValue, true, false, price_text::kPriceRed);
        SetValue(price_panel::kPriceRowRightId, price_text::kNoValue, true, true, price_text::kPriceRed);
        SetValue(price_panel::kCloseRowRightId, price_text::kNoValue, false, true, price_text::kPriceGreen);
        ShowBondLimitRow(limitUp, limitDown);
        break;
    default: break;
    }
}

// The two unnamed prices are ignored. Unlike SetQuote, a mode outside 1 to 4 changes only the
// order book here.
void CDlgPrice::SetQuoteEx(SQuoteRecord quote, const char* priceFormat, float limitUp, float limitDown, float, float,
                           float netPrice, float fullPrice, float accruedInterest)
{
    BeginQuote(quote, priceFormat);
    switch (m_displayMode) {
    case 1:
        ShowPriceRows(quote, limitUp, limitDown);
        ShowTradingLimits(quote, limitUp, limitDown);
        break;
    case 2:
    case 4: ShowLastAndClose(quote); break;
    // The net price takes the place of the last price and is red only above the previous close:
    // 100.5 against 100 is red, 100 against 100 is blue.
    case kBondMode:
        SetValue(price_panel::kLastPriceId, price_text::PriceText(netPrice, m_priceFormat), true, false,
                 netPrice > quote.previousClose ? price_text::kPriceRed : price_text::kPriceBlue);
        SetValue(price_panel::kPreviousCloseId, price_text::PriceText(quote.previousClose, m_priceFormat), true, false,
                 price_text::kPriceBlack);
        SetValue(price_panel::kPriceRowRightId, price_text::PriceText(fullPrice, m_priceFormat), true, true,
                 price_text::kPriceRed);
        SetValue(price_panel::kCloseRowRightId, price_text::InterestText(accruedInterest), false, true,
                 price_text::kPriceGreen);
        ShowBondLimitRow(limitUp, limitDown);
        break;
    default: break;
    }
}

// Must run before any other text of the quote is made, since they all read m_priceFormat. A null
// format empties the stored one instead of keeping the format of the quote before.
void CDlgPrice::BeginQuote(const SQuoteRecord& quote, const char* priceFormat)
{
    if (priceFormat == nullptr)
        m_priceFormat.clear();
    else if (m_priceFormat != priceFormat)
        m_priceFormat = priceFormat;
    ShowOrderBook(quote);
}

// Prices are coloured by comparing them with the previous close; volumes have a fixed colour for
// each side, blue for asks and red for bids. The volumes use the unit in force now, so a later
// change of mode shows in them only with the next quote.
void CDlgPrice::ShowOrderBook(const SQuoteRecord& quote)
{
    const float close = quote.previousClose;
    for (std::size_t k = 0; k < kQuoteLevels; ++k) {
        const SQuoteLevel& ask = quote.asks[k];
        const SQuoteLevel& bid = quote.bids[k];
        SetValue(price_panel::kAskPriceIds[k], price_text::PriceText(ask.price, m_priceFormat), true, false,
                 price_text::PriceColour(ask.price, close));
        SetValue(price_panel::kAskVolumeIds[k], price_text::VolumeText(ask.volume, m_tradingUnit), false, true,
                 price_text::kPriceBlue);
        SetValue(price_panel::kBidPriceIds[k], price_text::PriceText(bid.price, m_priceFormat), true, false,
                 price_text::PriceColour(bid.price, close));
        SetValue(price_panel::kBidVolumeIds[k], price_text::VolumeText(bid.volume, m_tradingUnit), false, true,
                 price_text::kPriceRed);
    }
}

void CDlgPrice::ShowPriceRows(const SQuoteRecord& quote, float limitUp, float limitDown)
{
    ShowLastAndClose(quote);
    SetValue(price_panel::kPriceRowRightId, price_text::LimitUpText(limitUp, m_priceFormat), true, true,
             price_text::kPriceRed);
    SetValue(price_panel::kCloseRowRightId, price_text::LimitText(limitDown, m_priceFormat), true, true,
             price_text::kPriceGreen);
}

void CDlgPrice::ShowLastAndClose(const SQuoteRecord& quote)
{
    SetValue(price_panel::kLastPriceId, price_text::PriceText(quote.lastPrice, m_priceFormat), true, false,
             price_text::PriceColour(quote.lastPrice, quote.previousClose));
    SetValue(price_panel::kPreviousCloseId, price_text::PriceText(quote.previousClose, m_priceFormat), true, false,
             price_text::kPriceBlack);
}

// Computes the buy and sell limits from the security's class, the price tick and the day's limit
// prices, and also from whether the call auction is running. Finding the rule refreshes the limit
// row's tooltips as well.
void CDlgPrice::ShowTradingLimits(const SQuoteRecord& quote, float limitUp, float limitDown)
{
    const SLimitRule rule = LimitRuleFor(quote);
    const SLimitPrices limits = ComputeLimitPrices(quote, rule, limitUp, limitDown, IsCallAuctionTime());
    SetValue(price_panel::kLimitRowLeftId, price_text::LimitText(limits.buy, m_priceFormat), true, false,
             price_text::kPriceRed);
    SetValue(price_panel::kLimitRowRightId, price_text::LimitText(limits.sell, m_priceFormat), true, true,
             price_text::kPriceGreen);
}

// In the bond mode the right-hand fields of the price rows hold the full price and the interest,
// so the day's limits go into the limit row: up on the left, down on the right.
void CDlgPrice::ShowBondLimitRow(float limitUp, float limitDown)
{
    SetValue(price_panel::kLimitRowLeftId, price_text::LimitUpText(limitUp, m_priceFormat), true, false,
             price_text::kPriceRed);
    SetValue(price_panel::kLimitRowRightId, price_text::LimitText(limitDown, m_priceFormat), true, true,
             price_text::kPriceGreen);
}

// The tick comes from the stored price format, so BeginQuote must have run for this quote.
SLimitRule CDlgPrice::LimitRuleFor(const SQuoteRecord& quote)
{
    const int securityClass = ClassifySecurity(quote.MarketWord(), quote.Code());
    UpdateLimitTips(securityClass);
    return GetLimitRule(securityClass, GetPriceTick(m_priceFormat));
}

bool CDlgPrice::IsCallAuctionTime() const
{
    // Without a time function the answer is false. The leading :: is needed: inside the class the
    // plain name finds this member, which takes no argument.
    return m_serverTime && ::IsCallAuctionTime(m_serverTime());
}

void CDlgPrice::UpdateLimitTips(int securityClass)
{
    // Replacing a tooltip's text is not free, and most quotes keep the class.
    const SLimitTipSentences sentences = LimitTipSentences(securityClass);
    // The stored sentence is the one last given to the label; only a different one reaches the
    // view.
    if (sentences.buy != m_buyTip) {
        m_buyTip = sentences.buy;
        if (m_view)
            m_view->SetLimitTip(price_panel::kLimitRowLabelId, BuyLimitTip(m_buyTip));
    }
    if (sentences.sell != m_sellTip) {
        m_sellTip = sentences.sell;
        if (m_view)
            m_view->SetLimitTip(price_panel::kLimitRowMiddleId, SellLimitTip(m_sellTip));
    }
}

// Empties the values only; labels, tooltips and the limit row's visibility stay. The value ids
// must run without a gap from kFirstValueId, because each lookup's result is used unchecked.
void CDlgPrice::ClearQuote()
{
    if (!m_view)
        return;
    for (int id = price_panel::kFirstValueId; id < price_panel::kFirstValueId + price_panel::kValueCount; ++id)
        m_view->Value(id)->Clear();
}

void CDlgPrice::SetTradingUnit(int unit)
{
    if (unit > 0)
        m_tradingUnit = unit;
    // The display mode decides; the unit given is overruled at once.
    m_tradingUnit = TradingUnitOfMode(m_displayMode);
}

// The mode is stored first because LimitRowShown reads it further down.
void CDlgPrice::SetDisplayMode(int mode)
{
    m_displayMode = mode;
    // The stored sentences are emptied together with the tooltips. If they were kept, the next
    // quote of the same class would compare equal and the tooltips would stay blank.
    m_buyTip.clear();
    m_sellTip.clear();
    if (m_view) {
        m_view->SetLimitTip(price_panel::kLimitRowLabelId, {});
        m_view->SetLimitTip(price_panel::kLimitRowMiddleId, {});
    }
    if (const SModeLabels* labels = LabelsOfMode(mode)) {
        SetLabel(price_panel::kPriceRowLabelId, labels->priceRow);
        SetLabel(price_panel::kCloseRowLabelId, labels->closeRow);
        if (labels->priceMiddle != nullptr) {
            SetLabel(price_panel::kPriceRowMiddleId, labels->priceMiddle);
            SetLabel(price_panel::kCloseRowMiddleId, labels->closeMiddle);
        } else {
            // No mode shows these two again; the order views never choose this mode.
            ShowControl(price_panel::kPriceRowMiddleId, false);
            ShowControl(price_panel::kCloseRowMiddleId, false);
        }
        ShowControl(price_panel::kPriceRowRightId, labels->rightValuesShown);
        ShowControl(price_panel::kCloseRowRightId, labels->rightValuesShown);
        SetLabel(price_panel::kLimitRowLabelId, labels->limitRowLeft);
        SetLabel(price_panel::kLimitRowMiddleId, labels->limitRowMiddle);
    }
    UpdateLimitRow(LimitRowShown());
    m_tradingUnit = TradingUnitOfMode(mode);
}

// The wish is remembered even when the bond mode overrules it: hiding the row in mode 3 leaves it
// shown, and a later switch to mode 1 then hides it.
void CDlgPrice::ShowLimitRow(BOOL show)
{
    m_limitRowFlag = show != FALSE;
    UpdateLimitRow(LimitRowShown());
}

bool CDlgPrice::LimitRowShown() const
{
    // A bond's limit prices live in that row, so the bond mode keeps it whatever a view passes.
    return m_displayMode == kBondMode || m_limitRowFlag;
}

BOOL CDlgPrice::RelayToolTipEvent(MSG*)
{
    // Qt follows the mouse over the limit row's labels and shows their tooltips itself.
    return TRUE;
}

// Shows or hides the row's four controls and sets the panel's height to match. The height is
// computed afresh from the base height, so repeated calls with the same value do not add up. The
// value columns are laid out last, on the new size.
void CDlgPrice::UpdateLimitRow(bool show)
{
    for (const int id : {price_panel::kLimitRowLabelId, price_panel::kLimitRowMiddleId, price_panel::kLimitRowLeftId,
                         price_panel::kLimitRowRightId})
        ShowControl(id, show);
    if (!m_view)
        return;
    const price_panel::SPanelSize size = price_panel::PanelSize(m_dpi);
    m_view->resize(m_view->width(), size.baseHeight + (show ? size.limitRowHeight : 0));
    m_view->update();
    m_view->LayoutValueColumns();
}

// Does nothing before Create or for an id that is no value control, so callers need no check of
// their own.
void CDlgPrice::SetValue(int id, const std::string& text, bool clickable, bool rightAligned, QRgb colour)
{
    if (CMyStatic* value = m_view ? m_view->Value(id) : nullptr)
        value->SetText(QString::fromStdString(text), clickable, rightAligned, colour);
}

// A null text keeps the label's present words, which is how the mode table leaves a label alone.
void CDlgPrice::SetLabel(int id, const char* text)
{
    if (text == nullptr)
        return;
    if (QLabel* label = m_view ? m_view->Label(id) : nullptr)
        label->setText(QString::fromUtf8(text));
}

void CDlgPrice::ShowControl(int id, bool show)
{
    ShowDlgItem(id, show);
}

void CDlgPrice::OnPriceSelected(WPARAM price, LPARAM doubleClick)
{
    // Posted: the owner fills its price field after this click has been handled.
    plat::PostMessage(m_owner, WM_HQWND_PRICESEL_CHANGE, price, doubleClick);
}
