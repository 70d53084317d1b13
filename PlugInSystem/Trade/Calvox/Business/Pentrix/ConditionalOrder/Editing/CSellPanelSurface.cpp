/*
 * Turns Qt events of a hand-painted widget into calls of the std::function members its owner fills
 * in. Each handler tests its function first, so an unset or forgotten one falls back to plain
 * QWidget behaviour or does nothing. Keys take a longer path: childEvent installs the surface as
 * event filter on each child widget, and eventFilter then offers key presses to controlKey before
 * the control sees them.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelSurface.h"

#include <QChildEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

bool CSellPanelSurface::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && tipAt) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Handled even without a tip, so the event does not travel on to the parent and bring up
        // its tip instead.
        return true;
    }
    return QWidget::event(event);
}

void CSellPanelSurface::paintEvent(QPaintEvent*)
{
    if (paint) {
        QPainter painter(this);
        paint(painter);
    }
}

void CSellPanelSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (resized)
        resized();
}

void CSellPanelSurface::wheelEvent(QWheelEvent* event)
{
    // An unused turn goes to the base class, which ignores it, so an enclosing scroll area can
    // still scroll.
    if (wheel && wheel(event->angleDelta().y()))
        event->accept();
    else
        QWidget::wheelEvent(event);
}

void CSellPanelSurface::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Tab and Enter reach a control before the surface could see them.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool CSellPanelSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && controlKey && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (controlKey(static_cast<QWidget*>(watched), key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
