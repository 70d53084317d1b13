#pragma once

// The ground of a dialog built in code: a widget that fills the dialog, holds its layout and
// lets the dialog draw over it (frames, lines, icons) and hear presses on it. UI thread.
#include <QWidget>

#include <functional>

class QPainter;

class CDialogGround final : public QWidget {
public:
    explicit CDialogGround(QWidget* parent) : QWidget(parent) {}
    // A ground that fills the dialog's widget edge to edge.
    [[nodiscard]] static CDialogGround* FillDialog(QWidget* dialog);

    void SetPainter(std::function<void(QPainter&)> painter) { m_painter = std::move(painter); }
    void SetPressHandler(std::function<void(const QPoint&)> handler) { m_press = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(QPainter&)> m_painter;
    std::function<void(const QPoint&)> m_press;
};
