#pragma once

// The ground of a window that paints itself (a band, a gradient under its controls): every
// paint of the widget calls the window's painter. UI thread.
#include <QWidget>

#include <functional>
#include <utility>

class QPainter;

class CPaintedGround final : public QWidget {
public:
    explicit CPaintedGround(std::function<void(QPainter&)> paint) : m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> m_paint;
};
