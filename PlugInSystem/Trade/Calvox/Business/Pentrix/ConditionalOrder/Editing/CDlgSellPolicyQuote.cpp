// The road from a typed security code to its name, market, shareholder accounts, quote and
// available holding, and the quote-mode section that the market decides.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CSellPolicySection.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Platform/Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstring>

namespace {

// Byte offset of a float inside the raw quote answer. 29 is not a multiple of four, so the value
// is copied out with memcpy, not read through a pointer.
constexpr std::size_t kSecondPriceAt = 29;
// Time as HHMMSS, 15:00:00. It is compared with a strict greater-than, so 150000 itself does not
// count as closed yet.
constexpr DWORD kAfterClose = 150000;
constexpr const char* kRefusal =
    "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！";

// Refills a combo with its signals blocked, so clearing and adding entries does not look like a
// choice of mode. No change signal follows either, so the caller has to run the quote-mode rules
// itself.
void FillModes(QComboBox* combo, const std::vector<SQuoteModeEntry>& modes, int selected)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const SQuoteModeEntry& entry : modes)
        combo->addItem(QString::fromUtf8(entry.text), entry.mode);
    // findData gives -1 for a mode the market's list does not offer; the first entry is taken
    // then.
    const int at = combo->findData(selected);
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

void CDlgSellPolicy::OnCodeChange()
{
    const std::string text = m_c->code->text().toStdString();
    if (const std::optional<std::string> cleaned = entry_routines::CleanedCodeText(text)) {
        // The write back comes here again with what is left.
        m_c->code->setText(QString::fromStdString(*cleaned));
        // The nested call has already handled the cleaned text; going on here would work with the
        // stale copy in text.
        return;
    }
    if (text.size() == 6) {
        // With the whole code selected, the next typed digit starts a new code instead of being
        // added to this one.
        m_c->code->selectAll();
        m_code = text;
        SetSecurityCode(text);
        RequestCurrentSecurityInfo();
    } else {
        ClearSecurity();
    }
    SetChanged(true);
}

// Empties what belongs to one security, so an incomplete code never stands beside the name,
// holding or price of the one before it.
void CDlgSellPolicy::ClearSecurity()
{
    m_c->name->clear();
    m_c->quantityReference->clear();
    m_code.clear();
    m_name.clear();
    m_secondPrice = 0.0f;
    m_stockType.clear();
    SetSecurityCode({});
    RefreshRangeTexts();
}

// Fills everything that hangs on the security, or refuses it. The market is stored before the
// accounts, the protect box and the quote modes are set, because all of these are chosen by
// market.
void CDlgSellPolicy::OnSecurityInfoAnswer()
{
    if (m_data == nullptr)
        return;
    std::string name;
    // A code that is not allowed yields a zero character, which matches neither market and so ends
    // in the refusal.
    const char market = m_data->IsCodeAllowed(m_code) ? m_data->CodeMarket(m_code, name) : '\0';
    if (market == '1' || market == '0') {
        m_name = name;
        m_c->name->setText(QString::fromStdString(name));
        m_market = std::string(1, market);
        GetSecurityField(&m_stockType, "stktype");
        // A first figure from the data source; OnPositionsAnswer writes over it when the position
        // table has a matching row.
        m_c->quantityReference->setText(QString::fromUtf8("参考：%1").arg(m_data->GetHoldingAvailable(m_code)));
        RequestQuote();
        RefreshRangeTexts();
        FillShareholders();
        m_c->protect->setVisible(market == '1');
        if (market == '1')
            RefreshProtectTooltip();
        FillQuoteModeCombos();
        // The combos were filled silently, so both rule sets are run by hand to match the visible
        // controls to the selected modes.
        RunStopLossRules();
        RunTakeProfitRules();
    } else {
        (void)plat::MessageBox(GetSafeHwnd(), kRefusal, "提示", MB_OK);
        // Emptying the edit runs OnCodeChange with a text that is not six characters long, which
        // clears the rest of the security.
        m_c->code->clear();
    }
    RequestPositions();
}

// Lists the current account's shareholder accounts for this market. Each entry keeps its login
// record index as data and carries the market in brackets after the account; SaveToGroup cuts the
// text at that bracket.
void CDlgSellPolicy::FillShareholders()
{
    const QSignalBlocker quiet(m_c->shareholder);
    m_c->shareholder->clear();
    ITradeBusiWndManager* manager = CReqData::m_manager;
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        if (record.marketCode.empty() || record.marketCode[0] != Market())
            continue;
        const char* suffix = Market() == '1' ? "(沪)" : "(深)";
        m_c->shareholder->addItem(QString::fromStdString(record.shareholderAccount + suffix), i);
    }
    m_c->shareholder->setCurrentIndex(0);
}

// Takes the first row whose currency is "0" and whose code is the current one. Without such a row
// the reference shown before stays; a row without an available quantity shows 0.
void CDlgSellPolicy::OnPositionsAnswer()
{
    for (int row = 1; row < m_positionsTable.GetRowCount(); ++row) {
        const char* currency = m_positionsTable.GetValue(row, "moneytype");
        const char* code = m_positionsTable.GetValue(row, "stkcode");
        if (currency == nullptr || code == nullptr || std::strcmp(currency, "0") != 0 || m_code != code)
            continue;
        const char* available = m_positionsTable.GetValue(row, "stkavl");
        const int value = available != nullptr ? std::atoi(available) : 0;
        m_c->quantityReference->setText(QString::fromUtf8("参考：%1").arg(value));
        return;
    }
}

void CDlgSellPolicy::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    SQuoteRecord quote;
    if (m_data == nullptr || !m_data->IsCodeAllowed(m_code) || !ReadQuoteRecord(quoteData, quote))
        return;
    std::memcpy(&m_secondPrice, quoteData.data() + kSecondPriceAt, sizeof m_secondPrice);
    // After the close the day's last price is tomorrow's previous close.
    const DWORD tradeDate = m_data->TradeDate();
    const SServerTime now = m_data->Now();
    // With trade date 20240105, the day counts as closed from 15:00:01 on that date and on any
    // later calendar date.
    const bool closed = (tradeDate == now.date && now.time > kAfterClose) || tradeDate < now.date;
    // The last price is filled in only when the order is planned for the very next trading day;
    // for a later day other closes would still come in between.
    if (PlannedDate() == m_data->GetNextTradingDay(tradeDate) && closed)
        m_c->preCloseText->setText(QString::fromStdString(PreCloseText(quote.lastPrice, PlannedDate())));
}

void CDlgSellPolicy::FillQuoteModeCombos()
{
    const STradeSignalItem* item = IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr;
    const STradeSignalItem empty;
    // The reference may point at the local empty item, so a group without a valid item still gives
    // both combos a selection.
    const STradeSignalItem& held = item != nullptr ? *item : empty;
    // The risk default applies only while adding a condition in market '1'; an existing group
    // keeps the mode it was stored with.
    const bool riskDefault =
        m_mode == sell_editor_mode::kAdd && Market() == '1' && m_data != nullptr && m_data->HasRiskFlag(m_code);
    FillModes(m_c->stopMode, StopLossModes(Market()), StoredStopLossMode(held, Market(), riskDefault));
    FillModes(m_c->takeMode, TakeProfitModes(Market()), held.Get(take_profit_method_field::kOrderType));
}

// Runs at the end of both rule sets. Once the window is shown, skipNext swallows exactly one run
// and is used up by it; each later run marks the editor as changed.
void CDlgSellPolicy::AfterQuoteRules(bool& skipNext)
{
    // The first run after the window shows is the editor's own (the security answer refills
    // the combos), not the investor's change.
    if (m_shown) {
        if (skipNext)
            skipNext = false;
        else
            SetChanged(true);
    }
    m_c->sections[1]->update();
}

void CDlgSellPolicy::RunStopLossRules()
{
    const int mode = m_c->stopMode->currentData().toInt();
    const SQuoteModeView view = StopLossModeView(Market(), mode);
    ShowDlgItems(this, view.shown, true);
    ShowDlgItems(this, view.hidden, false);
    // isVisibleTo asks whether the box would show if its row did. Plain isVisible would be false
    // while the row or the window is hidden, and a hidden row could then never come back.
    m_c->stopSzRow->setVisible(m_c->stopSzRepost->isVisibleTo(m_c->stopSzRow));
    m_c->stopShRow->setVisible(m_c->stopShRepost->isVisibleTo(m_c->stopShRow));
    m_c->stopLimitNote->setVisible(mode == quote_mode::kLimit);
    m_c->stopLimitDownNote->setVisible(mode == quote_mode::kLimitDown);
    if (view.forced != 0) {
        m_c->stopSzRepost->setChecked(true);
        m_c->stopSzRepost->setEnabled(false);
    }
    AfterQuoteRules(m_skipStopLoss);
}

// Matches the take-profit controls to the selected mode: first the single controls, then the rows
// that hold them, whose visibility is read from those controls.
void CDlgSellPolicy::RunTakeProfitRules()
{
    const int mode = m_c->takeMode->currentData().toInt();
    const SQuoteModeView view = TakeProfitModeView(Market(), mode);
    ShowDlgItems(this, view.shown, true);
    ShowDlgItems(this, view.hidden, false);
    m_c->takeLimitRow->setVisible(m_c->takeSign->isVisibleTo(m_c->takeLimitRow));
    m_c->takeLimitRepostRow->setVisible(m_c->takeRepost->isVisibleTo(m_c->takeLimitRepostRow));
    m_c->takeShRow->setVisible(m_c->takeShRepost->isVisibleTo(m_c->takeShRow));
    m_c->takeSzRow->setVisible(m_c->takeSzRepost->isVisibleTo(m_c->takeSzRow));
    m_c->takeLimitRepostTail->setText(QString::fromUtf8(Market() == '1' ? "%时，未成交部分撤单重挂“五档即成转限价”"
                                                                        : "%时，未成交部分撤单重挂“对方最优价格”"));
    // The take profit always subtracts: its direction is shown but never offered.
    m_c->takeSign->setEnabled(false);
    // A forced mode has the repost built in, so the box is ticked and locked.
    if (view.forced != 0) {
        m_c->takeSzRepost->setChecked(true);
        m_c->takeSzRepost->setEnabled(false);
    }
    // The note depends on whether the limit row shows, so it is refreshed only after the rows are
    // set.
    RefreshCageNote();
    AfterQuoteRules(m_skipTakeProfit);
}

// Shows the note only for an offset above zero while the limit row is in use. Visibility is asked
// relative to the section, so the answer also holds before the window itself is shown.
void CDlgSellPolicy::RefreshCageNote()
{
    m_c->takeCageNote->setVisible(m_c->takeOffset->GetValue() > 0.0 &&
                                  m_c->takeLimitRow->isVisibleTo(m_c->sections[1]));
}
