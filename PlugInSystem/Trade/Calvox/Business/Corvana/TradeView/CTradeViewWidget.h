#pragma once

// The inside of the trading view's window: paints the screen's gradient and the splitter bar,
// passes the mouse to the view for the splitter, and shows the dotted drag line over the
// children while the splitter is dragged. The view detaches itself before it goes; the widget
// is deleted later by its window. UI thread.
#include <QWidget>

class CTradeView;

class CTradeViewWidget final : public QWidget {
public:
    explicit CTradeViewWidget(CTradeView* view);

    void Detach() { m_view = nullptr; }
    // The dotted line at x over the whole height (the tree area's), or none.
    void ShowDragLine(int x, int top, int bottom);
    void HideDragLine();
    [[nodiscard]] bool IsDragLineShown() const;
    void SetSplitter(const QRect& splitter) { m_splitter = splitter; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CTradeView* m_view;
    QRect m_splitter;
    QWidget* m_dragLine;
};
