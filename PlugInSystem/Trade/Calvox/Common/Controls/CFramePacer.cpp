/*
 * Uses a single-shot timer as the frame: while it runs, Holds marks a change as held, and its
 * timeout calls flush if the mark is set.
 */
#include "Common/Controls/CFramePacer.h"

#include <utility>

CFramePacer::CFramePacer(QObject* owner, std::function<void()> flush) : m_frame(new QTimer(owner))
{
    m_frame->setSingleShot(true);
    m_frame->setInterval(kFrameMs);
    QObject::connect(m_frame, &QTimer::timeout, owner, [this, flush = std::move(flush)] {
        // The mark is cleared before flush runs, so a change held meanwhile is not lost.
        if (std::exchange(m_held, false))
            flush();
    });
}

CFramePacer::~CFramePacer()
{
    delete m_frame.data();  // held changes go with the window that held them
}

bool CFramePacer::Holds()
{
    // The owner may have deleted the timer already; changes are then painted at once.
    if (m_frame == nullptr)
        return false;
    if (m_frame->isActive())
        return m_held = true;
    m_frame->start();
    return false;
}
