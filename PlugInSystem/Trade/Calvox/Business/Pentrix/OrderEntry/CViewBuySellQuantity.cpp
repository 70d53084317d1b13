/*
 * Keeps each column's order type, price, maximum and quantity in step. A shareholder change
 * rebuilds the order type list and then resets the fields of the chosen type, which ends by asking
 * the maximum. The maximum's answer is stored in the column and reruns a chosen fraction, whose
 * quantity then feeds the entry text and the hint. A quote fills the price of the asking column,
 * and of the linked one, and asks the maximum again.
 */
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CStaticBtn.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderAmountText.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

// Each column's order type, shareholder, maximum quantity, quantity or amount, and price.

namespace {

// A protection preset counts only strictly between these two bounds: an empty field, which atof
// reads as 0, and 99999 itself both leave the protection price blank.
constexpr double kNoPrice = 1.1920929e-7;
constexpr double kNoLimit = 99999.0;

}  // namespace

void CViewBuySell::RebuildOrderTypes(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    // The list of the chosen shareholder's own exchange. Each exchange's list keeps the position
    // it had when another replaced it and gets it back; a position the new list lacks (a shorter
    // Shanghai list) leaves it without a selection. The Shanghai list is always rebuilt, because
    // the security decides how long it is.
    const std::string accountText = c.shareholder->currentText().toStdString();
    const auto list = static_cast<int>(order_rules::PairedListOf(accountText));
    if (c.list == list && list != static_cast<int>(order_rules::EPairedList::Shanghai))
        return;
    // Read before clear() drops the index. A list without a selection is saved as position 0: if
    // position 4 meets a list of three, the index becomes -1, and the next rebuild selects the
    // first entry.
    if (c.list >= 0)
        c.positions[static_cast<std::size_t>(c.list)] = std::max(c.orderType->currentIndex(), 0);
    c.list = list;
    c.orderType->clear();
    for (const order_rules::SPairedOrderType& type :
         order_rules::PairedOrderTypes(accountText, {!c.market.empty(), c.market, c.stktype, c.stklevel}))
        c.orderType->addItem(QString::fromUtf8(type.name), type.kind);
    const int position = c.positions[static_cast<std::size_t>(list)];
    c.orderType->setCurrentIndex(position < c.orderType->count() ? position : -1);
    // OnOrderTypeChanged works from this kind, not from the combo box, so a rebuild has to come
    // before it.
    c.kind = c.orderType->currentIndex() >= 0 ? c.orderType->currentData().toInt() : -1;
}

void CViewBuySell::OnOrderTypeChanged(int index)
{
    // The investor's choice makes the column active (see the list's handler); a rebuild does not.
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    c.quantity->clear();
    // A quantity entered under the former type does not carry over.
    c.quantityValue = 0;
    // Without a chosen type the limit order's fields stay; the submit asks for a type.
    const bool limit = c.kind <= 0;
    // Only market types reach the protection price, and of those only a Shanghai security or one
    // of type "J"; other market types show the market text in place of the price field.
    c.protection = !limit && (IsShanghaiMarket(c.market) != FALSE || c.stktype == "J");
    const bool priceShown = limit || c.protection;
    c.price->setVisible(priceShown);
    c.priceSpin->setVisible(priceShown);
    c.marketText->setVisible(!priceShown);
    if (limit) {
        c.priceCaption->setText(c.buying ? "买入价格：" : "卖出价格：");
        // The market branch empties the price field, so the limit price comes back from
        // savedPrice, which FillPrice keeps current even while a market type is chosen.
        c.price->setText(QString::fromStdString(c.savedPrice));
        c.priceUnit->setText("元");
        c.priceUnit->setToolTip({});
        if (Panel() != nullptr)
            Panel()->ShowLimitRow(m_limitRow);
    } else {
        c.price->clear();
        if (c.protection) {
            c.priceCaption->setText("保护限价：");
            c.priceUnit->setText("元!");
            // A buy is preset with the upper price limit and a sell with the lower one, the
            // furthest price each side could have to accept.
            const double preset = std::atof(Field(c.buying ? "maxrisevalue" : "maxdownvalue").c_str());
            if (preset > kNoPrice && preset < kNoLimit)
                c.price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), preset)));
            c.priceUnit->setToolTip(c.buying ? "市价买入申报的成交价格和转限价的价格将不高于保护限价"
                                             : "市价卖出申报的成交价格和转限价的价格将不低于保护限价");
        }
        if (Panel() != nullptr)
            Panel()->ShowLimitRow(FALSE);
    }
    // The amount entry goes with limit orders of a sell or of an ordinary security.
    SetQuantityLabel(index, limit && (!c.buying || !order_rules::IsFinancingType(c.stktype)));
    // Has to stay last: the request reads the price text and the field's visibility, both settled
    // above.
    RequestColumnMaximum(index);
}

// The type's fields are reset even when the list stays as it is, since the maximum has to be asked
// for the new shareholder.
void CViewBuySell::OnShareholderChanged(int index)
{
    RebuildOrderTypes(index);
    OnOrderTypeChanged(index);
    if (HasSecurityInfo())
        m_columns[static_cast<std::size_t>(index)].maximum->setText("0");
}

void CViewBuySell::RequestColumnMaximum(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (!HasSecurityInfo() || account == nullptr || GetSafeHwnd() == kNullHwnd)
        return;
    const int record = c.shareholder->currentIndex() >= 0 ? c.shareholder->currentData().toInt() : -1;
    // In Qt isVisible() is false while a parent is hidden, so a limit order reads its price
    // regardless. A protection price on a hidden form counts as empty, and the check below then
    // sends nothing.
    const std::string price = c.price->isVisible() || c.kind == 0 ? c.price->text().toStdString() : std::string();
    // A market order without a protection price asks without a price; the others need one.
    if (c.kind < 0 || record < 0 || record >= account->RecordCount() || m_securityCode.empty() ||
        (price.empty() && (c.kind == 0 || c.protection)))
        return;
    // An earlier request is cancelled only once a new one is certain to follow; the returns above
    // leave it running.
    if (c.maximumId != 0)
        m_manager->CancelRequest(&c.maximumId);
    c.maximumId = 0;
    const std::string letter(1, order_rules::PairedOrderLetter(c.kind, c.buying));
    // Control id 0 in place of the price field's marks a request without a price.
    RequestMaxQuantity(c.ids->shareholder, price.empty() ? 0 : c.ids->price, letter.c_str(), {}, &c.maximumId);
}

void CViewBuySell::OnColumnMaximum(int index, CTextTable& table)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    // The value is read from row 1, so an answer with fewer than two rows keeps the previous
    // maximum.
    if (table.GetRowCount() < 2)
        return;
    const char* value = table.GetValue(1, "maxstkqty");
    c.maximumValue = order_rules::MaximumFromAnswer(value != nullptr ? value : "");
    c.maximum->setText(QString::number(c.maximumValue));
    // A chosen fraction follows the new maximum; typing an amount or switching the mode sets it to
    // -1, and the quantity is then left alone.
    if (c.fraction >= 0)
        OnFraction(index, c.fraction);
}

// The index must be 0 to 3, the size of the button array; it reaches the rules as 2 to 5, so the
// first button passes 2.
void CViewBuySell::OnFraction(int index, int fraction)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    m_active = index;
    c.fraction = fraction;
    c.fractions[static_cast<std::size_t>(fraction)]->setChecked(true);
    const bool loaded = HasSecurityInfo() != FALSE;
    // Without security information 100 stands in for the unit, and neither side gets a real
    // fraction: the sell rule is passed 0 and a buy takes quantity 0.
    const int unit = loaded ? order_rules::EffectiveUnit(Field("buyunit")) : 100;
    if (!c.buying)
        c.quantityValue = order_rules::SellFractionQuantity(c.maximumValue, unit, loaded ? fraction + 2 : 0);
    else
        c.quantityValue = loaded ? order_rules::FractionQuantity(c.maximumValue, unit, fraction + 2) : 0;
    SyncQuantityText(index);
    UpdateAmountHint(index);
}

void CViewBuySell::SetQuantityLabel(int index, bool amountAllowed)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    const bool repo = order_rules::IsFinancingType(c.stktype);
    // COLORREF keeps red in the low byte: 0x0000FF is red for a buy, 0x008000 green for a sell.
    const COLORREF colour = c.buying ? 0x0000FF : 0x008000;
    std::map<int, SStaticBtnState> states;
    states[0] = {c.buying ? (repo ? "融资数量" : "买入数量") : (repo ? "融券数量" : "卖出数量"), colour, colour,
                 0x666666};
    if (amountAllowed)
        states[1] = {c.buying ? "买入金额" : (repo ? "融券金额" : "卖出金额"), 0x277BFA, 0x277BFA, 0x666666};
    c.quantityCaption->SetItems(states, {});
    // Every new set of states starts in quantity mode, so the amount entry cannot stay open once
    // its state is gone.
    c.quantityMode = true;
    ShowQuantityControls(index);
}

void CViewBuySell::OnQuantityModeChanged(int index, bool quantityMode)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    m_active = index;
    c.quantityMode = quantityMode;
    // Zeroed before SyncQuantityText, which then empties both entry fields.
    c.quantityValue = 0;
    c.amountHint->clear();
    SyncQuantityText(index);
    // Otherwise the next maximum answer would put a quantity back into the emptied entry.
    c.fraction = -1;
    order_form::UncheckAll(c.fractions);
    ShowQuantityControls(index);
}

void CViewBuySell::ShowQuantityControls(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    c.quantitySpin->setVisible(c.quantityMode);
    c.quantity->setVisible(c.quantityMode);
    c.amount->setVisible(!c.quantityMode);
    c.quantityUnit->setText(c.quantityMode ? QString::fromStdString(c.unit) : QString("元"));
}

void CViewBuySell::SyncQuantityText(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    if (c.quantityValue == 0) {
        c.quantity->clear();
        c.amount->clear();
    } else if (c.quantityMode) {
        c.quantity->setText(QString::number(c.quantityValue));
    } else {
        // Price times quantity to two decimals: 10.50 and 200 give "2100.00".
        c.amount->setText(QString::fromStdString(
            order_form::Format("%.02f", std::atof(c.price->text().toStdString().c_str()) * c.quantityValue)));
    }
}

void CViewBuySell::OnAmountChanged(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    m_active = index;
    const std::string text = c.amount->text().toStdString();
    // One pass removes a single character and ends before a quantity is derived from the
    // uncorrected text.
    if (const std::optional<std::string> stripped = order_rules::StripFirstNonDigit(text)) {
        c.amount->setText(QString::fromStdString(*stripped));
        return;
    }
    const std::string price = c.price->text().toStdString();
    // Written as a negation so that a NaN price is turned away along with zero and negative ones;
    // the quantity then stays as it was.
    if (price.empty() || !(std::atof(price.c_str()) > 0))
        return;
    c.quantityValue = order_rules::AmountQuantity(std::atof(text.c_str()), std::atof(price.c_str()), c.stktype,
                                                  order_rules::EffectiveUnit(Field("buyunit")));
    c.fraction = -1;
    order_form::UncheckAll(c.fractions);
    UpdateAmountHint(index);
}

void CViewBuySell::UpdateAmountHint(int index)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    // The clamp comes before the unsigned cast, since -1 would become 4294967295 and exceed every
    // maximum. With a maximum of 500, 600 brings the warning and 500 does not.
    if (c.maximumValue < static_cast<std::uint32_t>(std::max(c.quantityValue, 0))) {
        c.amountHint->setText(c.buying ? "买入数量大于最大可买数量" : "卖出数量大于最大可卖数量");
        return;
    }
    std::string text;
    if (!FormatOrderAmountText(c.quantityValue, std::atof(c.price->text().toStdString().c_str()), &text,
                               !order_rules::IsFinancingType(c.stktype)))
        text.clear();
    c.amountHint->setText(QString::fromStdString(text));
}

void CViewBuySell::FillPrice(int index, const SQuoteRecord& quote)
{
    SColumn& c = m_columns[static_cast<std::size_t>(index)];
    // A buy tries the ask first and then the bid, a sell the reverse; the last price and the
    // previous close follow. With no ask and a bid of 10.02, a buy takes 10.02.
    const float first = c.buying ? quote.asks[0].price : quote.bids[0].price;
    const float second = c.buying ? quote.bids[0].price : quote.asks[0].price;
    float price = quote.previousClose;
    for (const float candidate : {first, second, quote.lastPrice})
        if (candidate > 0) {
            price = candidate;
            break;
        }
    if (c.kind == 0) {
        c.price->setText(QString::fromStdString(order_form::Format(m_priceFormat.c_str(), price)));
        c.savedPrice = c.price->text().toStdString();
    } else {
        // Any other kind leaves the visible field alone; the price waits here until the limit
        // order is chosen.
        c.savedPrice = order_form::Format(m_priceFormat.c_str(), price);
    }
    RequestColumnMaximum(index);
}

void CViewBuySell::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (!PanelShown() || !ReadQuoteRecord(quoteData, quote))
        return;
    ShowQuoteOnPanel(quote);
    // The quote is of the security the asking column took; a column without a code (the one an
    // order emptied) takes no price from it.
    const int asking = m_askingColumn;
    SColumn& active = m_columns[static_cast<std::size_t>(asking)];
    // A price already in the asking column is kept, and the request to fill stays pending.
    if (m_autoFillPrice == 0 || !active.price->text().isEmpty())
        return;
    FillPrice(asking, quote);
    // Each column picks by its own direction, so one quote can give the two different prices.
    if (m_linked && !Other(asking).code->text().isEmpty())
        FillPrice(1 - asking, quote);
    // One fill per request: later quotes update the panel but not the entered prices.
    m_autoFillPrice = 0;
}
