#include "Business/Pentrix/SpecialOrders/COrderCommandDialog.h"

#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/TradeHelpers/OrderRequest.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"

#include <QComboBox>

namespace {

// The channel reports an unanswered order after 30 s; the wait outlasts that report and still
// ends when none comes.
constexpr std::uint32_t kOrderWaitMs = 60'000;

}  // namespace

COrderCommandDialog::COrderCommandDialog(CWnd* parent) : CDialog(parent), CReqData(this)
{
    SetManager(PentrixManager());
    SetOwnerItems(&m_ownerItems);
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        // The request part keeps an order's id through a time-out for a late answer; the
        // dialog's wait ends at the time-out instead.
        const bool orderTimeout = record != nullptr && record->event == KyvernEventTimeout && m_orderId != 0 &&
                                  record->requestId == m_orderId;
        const LRESULT result = OnTradeEvent(w, l);
        if (orderTimeout)
            m_orderId = 0;
        // Whatever the event said of the order, its outcome has been shown: the wait ends.
        if (record != nullptr && record->window == GetSafeHwnd())
            m_orderHold.TakeEvent(record->requestId);
        return result;
    });
}

COrderCommandDialog::~COrderCommandDialog()
{
    *m_alive = false;
}

void COrderCommandDialog::ShowBoxText(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}

void COrderCommandDialog::FillShareholders(QComboBox* combo, const std::string& market)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    entry_routines::FillShareholderAccountCombo(combo, m_manager, account);
    if (account == nullptr || market.empty())
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (account->LoginRecord(combo->itemData(i).toInt()).marketCode == market) {
            combo->setCurrentIndex(i);
            return;
        }
    // No shareholder of the security's market: the investor chooses, or the submit asks to.
    combo->setCurrentIndex(-1);
}

std::optional<int> COrderCommandDialog::AskWhileAlive(const std::function<int()>& ask)
{
    const std::shared_ptr<bool> alive = m_alive;
    const int answer = ask();
    if (!*alive)
        return std::nullopt;
    return answer;
}

bool COrderCommandDialog::SendOrderAndWait(int record, const std::string& function,
                                           const order_rules::SOrderFields& fields,
                                           const COrderPressHold::CPress& press)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr ||
        !SendOrderRequest(*m_manager, *account, record, function, fields, &m_orderId, GetSafeHwnd()) ||
        m_orderId == 0) {
        ShowBoxText("委托请求发送失败！", "错误", MB_ICONERROR);
        return false;
    }
    press.Sent(m_orderId);
    const std::shared_ptr<bool> alive = m_alive;
    const plat::WaitOutcome outcome =
        plat::PumpUntil([this] { return !m_orderHold.Held(); }, kOrderWaitMs, GetSafeHwnd());
    if (outcome == plat::WaitOutcome::WindowGone || !*alive)
        return false;
    // A wait that outlasted every report ends as the order's outcome would.
    m_orderHold.Release();
    return true;
}
