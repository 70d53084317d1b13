#pragma once

// A value label: its text in its own colour on the panels' light grey, framed in red while the
// mouse rests on it when it is clickable. A click or double click on a clickable label with a
// text is reported to its click handler with the price it shows (see PriceClickParam) and
// lParam 0 for a click, 1 for a double click. UI thread.
#include "Platform/Win32Types.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

// The wParam a click on a price text reports: the text read as a number (as atof reads it),
// held as a float, widened to double, times 10000 plus 1, truncated: "10.00" gives 100001,
// "9.99" gives 99900 because the float of 9.99 lies just below it, "-" gives 1. Empty when the
// result does not fit an int.
[[nodiscard]] std::optional<WPARAM> PriceClickParam(std::string_view text);

class CMyStatic final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text USER true)

public:
    static constexpr QRgb kBackground = qRgb(235, 235, 235);

    // dpi: the screen's, which the text's distance from the hover frame scales with.
    CMyStatic(QWidget* parent, const QFont& font, int dpi);

    // Repaints only when one of the four changes.
    void SetText(const QString& text, bool clickable, bool rightAligned, QRgb colour);
    // Empties the text; the other settings stay.
    void Clear();

    using ClickHandler = std::function<void(WPARAM price, LPARAM doubleClick)>;
    void SetClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

    [[nodiscard]] const QString& Text() const { return m_text; }
    [[nodiscard]] bool IsClickable() const { return m_clickable; }
    [[nodiscard]] bool IsRightAligned() const { return m_rightAligned; }
    [[nodiscard]] QRgb Colour() const { return m_colour; }
    [[nodiscard]] bool IsHovered() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Clicked(LPARAM doubleClick);

    int m_textInset;
    QString m_text;
    bool m_hover = false;
    bool m_rightAligned = false;
    QRgb m_colour = qRgb(0, 0, 0);
    bool m_clickable = true;
    ClickHandler m_onClick;
};
