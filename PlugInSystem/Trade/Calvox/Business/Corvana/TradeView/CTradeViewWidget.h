#pragma once

// The inside of the trading view's window: paints the screen's gradient and the splitter bar,
// and is the splitter: the pointer turns into the sizing arrow over it, a drag with the left
// button shows a dotted line over the children, and the release tells the view where the
// splitter was dropped. The view clears its sink before it goes; the widget is deleted by its
// window. UI thread.
#include <QRect>
#include <QWidget>

#include <functional>

class CTradeViewWidget final : public QWidget {
public:
    // x: the release point of a splitter drag, in the widget's coordinates.
    using SplitterDroppedSink = std::function<void(int x)>;

    explicit CTradeViewWidget(QWidget* parent = nullptr);

    void SetSplitterDroppedSink(SplitterDroppedSink sink) { m_dropped = std::move(sink); }
    // Where the splitter bar lies now; the drag line spans its height.
    void SetSplitter(const QRect& splitter) { m_splitter = splitter; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] bool IsDragLineShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SplitterDroppedSink m_dropped;
    QRect m_splitter;
    bool m_dragging = false;
    QWidget* m_dragLine;
};
