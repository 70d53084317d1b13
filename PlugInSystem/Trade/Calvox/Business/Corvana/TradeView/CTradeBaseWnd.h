#pragma once

// The base of the trading screen's self-drawn bars (the title bar, the lock window): a banner
// picture across the top at its own height and the screen's grey gradient under it, or the
// gradient alone without a banner. A subclass draws its content over that, or replaces the
// background with DrawBackground. Qt paints double-buffered, so the picture reaches the screen
// in one transfer. UI thread.
#include <QWidget>

class QPixmap;

class CTradeBaseWnd : public QWidget {
public:
    // banner: not owned, may be null; it must outlive the window.
    explicit CTradeBaseWnd(const QPixmap* banner, QWidget* parent = nullptr);

    // The gradient of the trading screen, RGB(220, 220, 220) at the top to RGB(252, 252, 252).
    static void PaintScreenGradient(QPainter& painter, const QRect& area);

protected:
    virtual void DrawBackground(QPainter& painter);
    // What the subclass draws over the background; nothing here.
    virtual void DrawContent(QPainter& painter);
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap* m_banner;
};
