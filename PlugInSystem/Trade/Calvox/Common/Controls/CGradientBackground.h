#pragma once

// The ground of the order and subscription forms: a widget that paints the grey gradient of
// PaintGradientBackground under its children. The gradient is drawn once per size and copied
// where a child's change asks for a repaint, so typing into a field stays cheap. UI thread.
#include <QPixmap>
#include <QWidget>

class CGradientBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_cache;
};
