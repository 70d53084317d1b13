/*
 * Receives channel events on a message-only window and passes each record, with this view's status
 * slot, to RouteCentralAnswer.
 */
#include "Business/Corvana/Session/CInterimTradeView.h"

#include "Business/Corvana/Answers/TradeViewAnswerRouting.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"

#include <cstdlib>

CInterimTradeView::CInterimTradeView(CCorvanaObject& central)
{
    (void)m_window.CreateMessageWindow();
    // The handler holds this and a reference to central, so both must outlive the window.
    m_window.OnMessage(WM_KYVERN_EVENT, [this, &central](WPARAM wParam, LPARAM) -> LRESULT {
        // Records not taken here would go to the active business window: there is none yet.
        (void)RouteCentralAnswer(central, reinterpret_cast<const TradeEventRecord*>(wParam), &m_statusSlot);
        return 0;
    });
}

CInterimTradeView::~CInterimTradeView()
{
    // Done before the members go, because the handler uses m_statusSlot.
    m_window.DestroyWindow();
}

BOOL CInterimTradeView::SendToZeltClient(void* packet)
{
    // A null packet needs no check, since std::free ignores it.
    std::free(packet);
    return FALSE;
}
