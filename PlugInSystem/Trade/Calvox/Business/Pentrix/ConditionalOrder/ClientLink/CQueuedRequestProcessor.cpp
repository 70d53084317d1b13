/*
 * Drives a client request queue from a window timer: the timer needs a window, so ticks start once
 * one exists, and a tick with the right id empties the queue through the handler.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CQueuedRequestProcessor.h"

CQueuedRequestProcessor::CQueuedRequestProcessor(Handler handler, bool start) : m_handler(std::move(handler))
{
    if (CreateMessageWindow() && start)
        Start();
}

void CQueuedRequestProcessor::Start()
{
    if (GetSafeHwnd() != kNullHwnd)
        (void)SetTimer(kTimerId, kIntervalMs);
}

CQueuedRequestProcessor::~CQueuedRequestProcessor()
{
    // The window goes first: no tick may reach a processor that is half gone.
    DestroyWindow();
    m_queue.Clear();
}

void CQueuedRequestProcessor::ProcessQueuedRequests()
{
    // Each item leaves the queue before its handler runs, so a nested tick cannot take it again;
    // with no handler set, items are just freed.
    while (std::unique_ptr<SQORBRequestItem> item = m_queue.TakeOldest())
        if (m_handler)
            m_handler(*item);
}

void CQueuedRequestProcessor::OnTimer(UINT_PTR id)
{
    if (id == kTimerId)
        ProcessQueuedRequests();
    else
        CWnd::OnTimer(id);
}
