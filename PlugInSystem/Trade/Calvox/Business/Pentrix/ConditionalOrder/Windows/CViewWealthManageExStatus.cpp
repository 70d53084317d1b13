/*
 * Shows a policy group's status in one reusable window centred on the primary screen. The view
 * makes the window on first use and keeps it; later calls hand it a new group with a fresh
 * context. Through the context's callbacks the window can ask whether a group is live and what its
 * status reads, so those rules stay here and not in the dialog.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgPolicyGroupStatus.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int CViewWealthManageEx::ShowGroupStatus(const SPolicyGroup* group)
{
    if (group == nullptr || GetSafeHwnd() == kNullHwnd)
        return 0;
    if (m_groupStatus == nullptr) {
        // A top-level window of its own: the view's widget must not take it down behind the
        // pointer's back.
        auto dialog = std::make_shared<CDlgPolicyGroupStatus>(nullptr);
        // The member is set only after Create succeeds, so a failed attempt returns 0 and the next
        // call tries again.
        if (!dialog->Create())
            return 0;
        m_groupStatus = std::move(dialog);
    }
    CRichesDataManagerEx* data = Data();
    const CTradeCalendar* calendar = data != nullptr ? &data->Calendar() : nullptr;
    SGroupStatusContext context;
    // Holds the view and the calendar by raw pointer, so both must outlive the callback;
    // ServerDate is asked at each call, not fixed here.
    context.isLive = [this, calendar](const SPolicyGroup& shown) {
        const DWORD date = shown.Get(policy_group_field::kTradeDate);
        const auto kind = static_cast<EGroupKind>(shown.Get(policy_group_field::kGroupKind));
        return date == ServerDate() || date == (calendar != nullptr ? calendar->GetSubmitTradeDate(kind) : 0);
    };
    context.statusText = [calendar](const SPolicyGroup& shown) {
        COLORREF colour = 0;
        return shown.IsBuy() ? GetBuyGroupStatusText(colour, &shown, calendar)
                             : GetSellGroupStatusText(&shown, colour, false, calendar);
    };
    if (data != nullptr)
        context.serverVersion = data->ServerVersion();
    m_groupStatus->SetGroup(group, this, std::move(context));
    QWidget* window = m_groupStatus->GetWidget();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    return 1;
}
