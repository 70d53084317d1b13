#pragma once

// The widget of a condition panel and of the panel host: it paints, resizes, scrolls and takes
// the keys of its controls through the window that owns it. UI thread.
#include <QWidget>

#include <functional>

class CSellPanelSurface final : public QWidget {
public:
    explicit CSellPanelSurface(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(QPainter&)> paint;
    std::function<void()> resized;
    // True when the wheel turn was used.
    std::function<bool(int delta)> wheel;
    // A key pressed in one of the surface's own controls; true when it was used.
    std::function<bool(QWidget* control, int key)> controlKey;
    // The tip of the point of the surface; empty for none.
    std::function<QString(const QPoint& at)> tipAt;

    // Drops the calls into the owner, which cuts the surface loose as its window goes: the
    // surface lingers until it is deleted later, and a resize still pending on it then (when
    // an ancestor is grabbed or shown) reaches nothing.
    void ForgetOwner()
    {
        paint = nullptr;
        resized = nullptr;
        wheel = nullptr;
        controlKey = nullptr;
        tipAt = nullptr;
    }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
