#pragma once

// The widget of the price panel: the order-book rows and the three rows under them, each a
// label and value fields (CMyStatic), on a light grey ground with a frame and a line between
// the asks, the bids and the price rows. The value columns follow the panel's width. It holds
// no quote: CDlgPrice writes the fields. Qt widgets paint double-buffered, so the view paints
// directly. UI thread.
#include <QFont>
#include <QWidget>

#include <array>
#include <string>

class CMyStatic;
class QLabel;

class CPricePanelView final : public QWidget {
public:
    // labelFont: the template's labels; valueFont: the value fields.
    CPricePanelView(int dpi, const QFont& labelFont, const QFont& valueFont);

    // The value field with an id from 7028 to 7053, else null.
    [[nodiscard]] CMyStatic* Value(int id) const;
    // The label with an id from 7056 to 7061, else null.
    [[nodiscard]] QLabel* Label(int id) const;

    // Places the value columns at the right of the panel's current width; the labels at the
    // left keep their places.
    void LayoutValueColumns();

    // The tooltip of a limit-row label (CR LF breaks); an empty text removes it.
    void SetLimitTip(int labelId, const std::string& text);

    static constexpr QRgb kBackground = qRgb(235, 235, 235);
    static constexpr QRgb kFrame = qRgb(200, 200, 200);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kLabelCount = 6;

    int m_dpi;
    std::array<CMyStatic*, 26> m_values{};
    std::array<QLabel*, kLabelCount> m_labels{};
};
