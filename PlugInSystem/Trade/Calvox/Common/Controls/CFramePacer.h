#pragma once

// Paces a window's repaints to about one a frame, for windows that a fast batch changes many
// times a frame: the first change after a quiet frame is painted at once and starts a frame;
// the changes within it are held by the window (what it would paint, or only that it must
// paint) and painted together, by flush, when the frame ends. UI thread.
#include <QPointer>
#include <QTimer>

#include <functional>

class CFramePacer {
public:
    static constexpr int kFrameMs = 16;

    // The frame's timer lives with owner; flush runs at the end of a frame that held a change.
    CFramePacer(QObject* owner, std::function<void()> flush);
    ~CFramePacer();
    CFramePacer(const CFramePacer&) = delete;
    CFramePacer& operator=(const CFramePacer&) = delete;

    // True within a frame: the caller holds its change for flush. False starts a frame: the
    // caller paints its change now.
    [[nodiscard]] bool Holds();

private:
    QPointer<QTimer> m_frame;
    bool m_held = false;
};
