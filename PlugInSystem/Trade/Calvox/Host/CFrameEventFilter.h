#pragma once

// Watches the application's events for the main frame: the frame's moves and focus (activated
// again, it leaves the keyboard with the field inside it that had it), and the keyboard and
// mouse input of every widget inside it, which the frame offers its views before it is handled
// (the views note activity for the screen lock). Alt+F4 inside the frame is a system close from
// the keyboard. UI thread.
#include <QObject>
#include <QPointer>
#include <QWidget>

class CMainFrame;

class CFrameEventFilter final : public QObject {
public:
    CFrameEventFilter(CMainFrame& frame, QWidget* frameWidget);
    ~CFrameEventFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool InsideFrame(const QObject* watched) const;
    [[nodiscard]] bool IsPropagated(const QObject* watched, const QEvent* event) const;
    void OfferInput(QObject* watched, QEvent* event);

    CMainFrame& m_frame;
    QPointer<QWidget> m_frameWidget;
    // An input event that a widget ignores travels on to its parents (with the same type and
    // time stamp); it is offered once, for the widget it was meant for.
    int m_lastType = 0;
    unsigned long long m_lastTimestamp = 0;
    QPointer<QObject> m_lastReceiver;
};
