#include "Channel/Kyvern/Helper/CKyvernSinkWnd.h"

#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Platform/Clock.h"

namespace {

// The worker's one-second timer runs on the installed clock; see OnTimer.
constexpr UINT_PTR kNudgeTimerId = 1;
constexpr UINT kNudgeIntervalMs = 1000;

}  // namespace

CKyvernSinkWnd::CKyvernSinkWnd(CKyvernHelper& helper) : m_helper(helper) {}

CKyvernSinkWnd::~CKyvernSinkWnd()
{
    DestroyWindow();
}

bool CKyvernSinkWnd::Create()
{
    if (!CreateMessageWindow())
        return false;
    SetWindowText(kKyvernSinkTitle);
    CKyvernHelper* helper = &m_helper;
    OnMessage(kKyvernSinkMessage, [helper](WPARAM, LPARAM) -> LRESULT {
        helper->DeliverQueuedEvents();  // may release the helper and this window: touch nothing after
        return 0;
    });
    // Only a clock that tests move by hand needs the nudge (see OnTimer).
    if (!plat::Clock().IsReal())
        SetTimer(kNudgeTimerId, kNudgeIntervalMs);
    return true;
}

void CKyvernSinkWnd::OnTimer(UINT_PTR id)
{
    // With the real clock the worker wakes itself each second; a test's clock only moves when
    // the test says so, and then this timer falls due and wakes the worker to look at it.
    if (id == kNudgeTimerId)
        m_helper.NudgeWorker();
}
