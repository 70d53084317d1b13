#pragma once

// The ground of a window built in code: a widget that fills a dialog, holds its layout and lets
// the window draw over it (frames, lines, icons, bands) and hear presses on it. UI thread.
#include <QWidget>

#include <functional>

class QPainter;

class CDialogGround final : public QWidget {
public:
    explicit CDialogGround(QWidget* parent) : QWidget(parent) {}
    // A ground that fills the dialog's widget edge to edge.
    [[nodiscard]] static CDialogGround* FillDialog(QWidget* dialog);
    // A ground without a parent that paints through the painter: the surface of a window that
    // paints itself (a band, a gradient under its controls).
    [[nodiscard]] static CDialogGround* Painted(std::function<void(QPainter&)> painter);

    void SetPainter(std::function<void(QPainter&)> painter) { m_painter = std::move(painter); }
    void SetPressHandler(std::function<void(const QPoint&)> handler) { m_press = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(QPainter&)> m_painter;
    std::function<void(const QPoint&)> m_press;
};
