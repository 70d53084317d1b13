/*
 * Runs the common part of an order-entry window. CreateUnder builds the form, then the optional
 * list and price panel, and starts the quote timer that goes with them. Jumps and picked holdings
 * write their code into the code edit, and LookUpCode makes a code the current security and
 * requests its data. Showing the window refreshes funds and list, while layout requests and size
 * changes place the parts again. The shareholder and funds helpers read the account's login
 * records and the holdings and funds tables. Close takes the parts down before the window and then
 * deletes the object.
 */
#include "Common/Controls/COrderViewFrame.h"

#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/OrderViewLayout.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Records/SStockJumpItem.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace {

// A handed-over security: at most this much of its code, and a price only above this.
constexpr std::size_t kJumpCodeLength = 8;
// A small bound instead of zero, as the price is a float: a price of 0 leaves the form's price
// alone.
constexpr float kNoJumpPrice = 0.0001f;

// Calls back once the view's form has laid itself out again (a row shown or hidden makes it
// taller or lower), so the parts beside and below it follow the form's new bottom.
class CFormLayoutWatch final : public QObject {
public:
    // Made a child of the view, so the watch is deleted with the widget and nobody has to keep a
    // pointer to it.
    CFormLayoutWatch(QWidget* view, std::function<void()> relaid) : QObject(view), m_relaid(std::move(relaid))
    {
        view->installEventFilter(this);
    }

protected:
    // The queued call has this object as its context, so Qt drops it when the watch is destroyed
    // before the call runs.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The layout takes the request after this filter: the parts are placed after it did.
        if (event->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, m_relaid, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_relaid;
};

}  // namespace

COrderViewFrame::COrderViewFrame(std::string path, bool refreshesFunds)
    : CReqData(this), m_path(std::move(path)), m_refreshesFunds(refreshesFunds)
{
}

// Closes the panel only when Close() has not: Close() clears m_panel first, so the panel is not
// closed twice.
COrderViewFrame::~COrderViewFrame()
{
    if (m_panel != nullptr)
        m_panel->Close();
}

void* COrderViewFrame::QueryInterface(int id)
{
    // The result is a void*, so the cast must pick the exact base the caller will cast back to;
    // with several bases their addresses can differ. Id 0 asks for the CWnd part, and an unknown
    // id gives null.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL COrderViewFrame::Create(IView* host)
{
    if (OwnManager() == nullptr || host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

std::optional<QFont> COrderViewFrame::FormFont() const
{
    return MakePluginFont(PluginDpi());
}

BOOL COrderViewFrame::CreateUnder(CWnd* parent)
{
    ITradeBusiWndManager* manager = OwnManager();
    if (manager == nullptr || !CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    // Set before BuildForm, so that widgets made under this one inherit the font.
    if (const std::optional<QFont> font = FormFont())
        GetWidget()->setFont(*font);
    SetManager(manager);
    SetOwnerItems(&m_ownerItems);
    BuildForm();
    BindCommonMessages();
    // Without list and panel there is no quote timer either, and m_list and m_panel stay null,
    // which the later methods check for.
    const bool beside = ShowsListAndPanel();
    if (beside) {
        m_list = std::make_unique<CViewList>();
        m_list->SetOwnerPath(m_path);
        m_list->SetColumnLoader([this] { return LoadListColumns(); });
        m_list->SetOptions(ListOptions());
        if (!m_list->Create(this, manager))
            return FALSE;
        m_list->ShowWindow(SW_SHOW);
    }
    FillShareholderCombo();
    if (beside) {
        m_panel = manager->ShowPricePanel(this);
        if (m_panel == nullptr)
            return FALSE;
        SetTimer(kQuoteTimerId, kQuoteIntervalMs);
    }
    FinishCreate();
    LayoutParts();
    // The widget may outlive the window object by a turn of the event loop: the handle, never
    // used again, tells whether the window is still there.
    new CFormLayoutWatch(GetWidget(), [this, handle = GetSafeHwnd()] {
        if (CWnd::FromHandle(handle) == this)
            LayoutParts();
    });
    Refresh();
    return TRUE;
}

void COrderViewFrame::BindCommonMessages()
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return HandleTradeEvent(w, l); });
    OnMessage(::WM_HQWND_PRICESEL_CHANGE, [this](WPARAM w, LPARAM l) {
        OnPriceSelected(w, l);
        return LRESULT{0};
    });
    // The text is copied before it is freed, because this handler has to release what lParam
    // carries and the message must not be read afterwards.
    OnMessage(::WM_LISTCTRL_DBLCLK, [this](WPARAM w, LPARAM l) {
        const std::string code = plat::MessageTextUtf8(l);
        plat::FreeMessageText(l);
        OnHoldingPicked(static_cast<int>(w), code);
        return LRESULT{1};
    });
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        OnAccountSwitched();
        return LRESULT{0};
    });
    OnMessage(::WM_CHANGEWND_ITEMDATA, [this](WPARAM, LPARAM l) {
        const auto* item = reinterpret_cast<const SChangeWndItemData*>(l);
        // The sender gets -1 only for a missing record; a record that names no code still returns
        // 0.
        if (item == nullptr)
            return LRESULT{-1};
        OnJumpItem(*item);
        return LRESULT{0};
    });
}

void COrderViewFrame::OnJumpItem(const SChangeWndItemData& item)
{
    // A query window's jump arrives as a handed-over record whose number is the item; the
    // trading view's own jumps carry the code in the record. Neither: a plain opening, the form
    // stays as it is.
    std::string code = item.code;
    float price = item.price;
    // A code in the message wins. Only when it is empty is the handed-over record taken, and then
    // its price replaces the message's too.
    if (code.empty() && item.itemData != 0) {
        if (const std::optional<SStockJumpItem> handed = TakeStockJumpItem(item.itemData)) {
            code = handed->Code();
            price = handed->Price();
        }
    }
    if (code.empty())
        return;
    // The code goes in before the price: a code change can clear the order fields through
    // HandleCodeEditChange, which would wipe a price set earlier. A code of ten characters keeps
    // its first eight.
    CodeEdit()->setText(QString::fromStdString(code.substr(0, kJumpCodeLength)));
    if (price > kNoJumpPrice)
        OnJumpPrice(price);
}

void COrderViewFrame::OnHoldingPicked(int row, const std::string& code)
{
    (void)row;
    CodeEdit()->setText(QString::fromStdString(code));
}

// Tab and Enter both move to the next field and select its text, so that typing replaces it. Enter
// submits only where NextField gives none; Tab does nothing there.
BOOL COrderViewFrame::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN)) {
        if (QWidget* next = NextField(QApplication::focusWidget())) {
            next->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(next))
                edit->selectAll();
        } else if (msg->wParam == VK_RETURN) {
            CallLater([this] { Submit(); });
        }
    }
    if (m_panel != nullptr && msg != nullptr)
        (void)m_panel->RelayToolTipEvent(msg);
    return TRUE;
}

void COrderViewFrame::Close()
{
    // The request part cancels what is still out when it goes; the panel and the list go first
    // because they live in this window.
    if (m_panel != nullptr) {
        m_panel->Close();
        m_panel = nullptr;
    }
    if (m_list) {
        m_list->DestroyWindow();
        m_list.reset();
    }
    // The window may not exist here, for instance when its creation failed.
    if (GetSafeHwnd() != kNullHwnd) {
        KillTimer(kQuoteTimerId);
        DestroyWindow();
    }
    // The object must come from new, and no caller may touch it after Close() returns.
    delete this;
}

void COrderViewFrame::Refresh()
{
    if (m_refreshesFunds)
        RequestFunds();
    if (m_list)
        m_list->RefreshData();
}

void COrderViewFrame::OnTimer(UINT_PTR id)
{
    if (id == kQuoteTimerId)
        RequestQuote();
    else
        CWidgetWnd::OnTimer(id);
}

void COrderViewFrame::OnShowWindow(BOOL show, UINT status)
{
    CWidgetWnd::OnShowWindow(show, status);
    m_visible = show;
    // Hiding only records the state; each showing asks for fresh data.
    if (show)
        Refresh();
}

void COrderViewFrame::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    LayoutParts();
}

bool COrderViewFrame::PanelShown() const
{
    return m_panel != nullptr && m_panel->GetHwnd() != kNullHwnd;
}

void COrderViewFrame::LayoutParts()
{
    // OnSize leads here too, possibly before the form has its combo; nothing is placed then.
    QComboBox* combo = ShareholderCombo();
    if (combo == nullptr || GetWidget() == nullptr)
        return;
    QWidget* panelWidget = m_panel != nullptr ? WidgetOf(CWnd::FromHandle(m_panel->GetHwnd())) : nullptr;
    // QRect::right() is left + width - 1, so 1 is added to get the first pixel past the combo:
    // left 80 and width 120 give right() 199 and 200 here.
    const int comboRight = combo->geometry().right() + 1;
    QWidget* listWidget = m_list ? m_list->GetWidget() : nullptr;
    const SOrderViewPlacement placement =
        PlaceOrderViewParts(GetWidget()->size(), comboRight, FormBottom(*GetWidget(), {panelWidget, listWidget}),
                            panelWidget != nullptr ? panelWidget->size() : QSize(), PluginDpi());
    // The panel keeps its own size and is only moved, while the list takes both place and size
    // from the placement.
    if (panelWidget != nullptr)
        panelWidget->move(placement.panel.topLeft());
    if (m_list)
        m_list->MoveWindow(placement.list.x(), placement.list.y(), placement.list.width(), placement.list.height());
}

void COrderViewFrame::HandleCodeEditChange()
{
    entry_routines::HandleCodeEditChange(
        CodeEdit(), [this] { ClearOrderFields(); }, [this](const std::string& code) { LookUpCode(code); });
}

std::string COrderViewFrame::Field(const char* column) const
{
    // The call's result is not looked at: if it writes nothing, the field reads as an empty
    // string.
    std::string value;
    GetSecurityField(&value, column);
    return value;
}

void COrderViewFrame::FillShareholderCombo(QComboBox* combo)
{
    entry_routines::FillShareholderAccountCombo(combo, m_manager,
                                                m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr);
}

void COrderViewFrame::SelectShareholderOf(QComboBox* combo, const std::string& market, const std::string& secuid)
{
    // The combo is refilled first, then searched by the record number kept in each item's data,
    // which need not equal the item's position. The first match wins, and an empty secuid accepts
    // any shareholder of the market. No match leaves index -1, which ChosenShareholder answers
    // with its message box.
    FillShareholderCombo(combo);
    int select = -1;
    if (SAccountInfo* account = m_manager->GetCurrentAccount())
        for (int i = 0; i < combo->count() && select < 0; ++i) {
            const SKyvernAccountRecord record = account->LoginRecord(combo->itemData(i).toInt());
            if (record.marketCode == market && (secuid.empty() || record.shareholderAccount == secuid))
                select = i;
        }
    combo->setCurrentIndex(select);
}

std::string COrderViewFrame::HoldingShareholder(const std::string& code, const std::string& market) const
{
    const CTextTable* holdings = m_list ? m_list->GetHoldTable() : nullptr;
    // Data rows start at 1, as in the funds loops below: a row count of 3 means rows 1 and 2 are
    // read. The first row with this code and market decides, and rows lacking a column are passed
    // over.
    for (int row = 1; holdings != nullptr && row < holdings->GetRowCount(); ++row) {
        const char* rowCode = holdings->GetValue(row, "stkcode");
        const char* rowMarket = holdings->GetValue(row, "market");
        const char* secuid = holdings->GetValue(row, "secuid");
        if (rowCode != nullptr && rowMarket != nullptr && secuid != nullptr && code == rowCode && market == rowMarket)
            return secuid;
    }
    return {};
}

std::string COrderViewFrame::HoldingRowShareholder(int row) const
{
    const CTextTable* holdings = m_list ? m_list->GetHoldTable() : nullptr;
    // Row 0 and rows past the end give an empty string, so a row number from a list message can be
    // passed unchecked.
    if (holdings == nullptr || row <= 0 || row >= holdings->GetRowCount() ||
        holdings->GetValue(row, "secuid") == nullptr)
        return {};
    return holdings->GetValue(row, "secuid");
}

std::string COrderViewFrame::LastFundsText(const std::string& moneytype) const
{
    // The last matching row wins, where SummedFundsText adds them up: two rows of type "0" with
    // 100 and 250 give 250.00 here and 350.00 there. No matching row gives zero. Type "0" is shown
    // with two decimals, other types with three.
    std::string available = "0";
    for (int row = 1; row < m_fundsTable.GetRowCount(); ++row) {
        const char* type = m_fundsTable.GetValue(row, "moneytype");
        const char* value = m_fundsTable.GetValue(row, "fundavl");
        if (type != nullptr && value != nullptr && moneytype == type)
            available = value;
    }
    return order_form::Format(moneytype == "0" ? "%.02f" : "%.03f", std::atof(available.c_str()));
}

std::string COrderViewFrame::SummedFundsText(const std::string& moneytype) const
{
    double available = 0;
    for (int row = 1; row < m_fundsTable.GetRowCount(); ++row) {
        const char* type = m_fundsTable.GetValue(row, "moneytype");
        const char* value = m_fundsTable.GetValue(row, "fundavl");
        if (type != nullptr && value != nullptr && moneytype == type)
            available += std::atof(value);
    }
    return order_form::Format(moneytype == "0" ? "%.02f" : "%.03f", available);
}

void COrderViewFrame::ShowBoxText(const char* text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}

std::optional<std::pair<int, SKyvernAccountRecord>>
COrderViewFrame::ChosenShareholder(QComboBox* combo, const char* noShareholderText, const char* noShareholderCaption)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    // No current account ends quietly; the two failures below each tell the user first.
    if (account == nullptr)
        return std::nullopt;
    if (combo->currentIndex() < 0) {
        ShowBoxText(noShareholderText, noShareholderCaption);
        return std::nullopt;
    }
    const int record = combo->currentData().toInt();
    // The item's number is checked against the current account before use: with 3 records only 0
    // to 2 pass.
    if (record < 0 || record >= account->RecordCount()) {
        ShowBoxText("未找到对应的股东项！", "错误");
        return std::nullopt;
    }
    return std::pair(record, account->LoginRecord(record));
}

SViewListOptions COrderViewFrame::ListOptions() const
{
    return {};
}

void COrderViewFrame::LookUpCode(const std::string& code)
{
    // The code is set first, because the request takes no argument and asks for the current
    // security.
    SetSecurityCode(code);
    RequestCurrentSecurityInfo();
}
