#pragma once

// A help balloon: a rounded box with a tail that points at an anchor on the screen, showing a
// title over paragraphs of help text (see HelpBalloonText.h for how the text is cut). It shows
// without taking the focus and closes when the mouse leaves it or clicks beside it. The
// conditional-order windows show it over their condition fields. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/HelpBalloonLayout.h"

#include <QWidget>

#include <string>
#include <vector>

class CHelpView : public QWidget {
    Q_OBJECT

public:
    // wrapBytes: the width of a body line in bytes of the code page (two per Chinese character).
    explicit CHelpView(int wrapBytes, QWidget* parent = nullptr);
    ~CHelpView() override;

    void SetText(const std::string& title, const std::string& body);
    // Screen coordinates; a shown balloon moves there at once.
    void SetAnchor(int x, int y);
    void SetBkColor(COLORREF color);
    void SetBorderColor(COLORREF color);
    void SetTextColor(COLORREF color);

    void ShowTip();
    void HideTip();

    [[nodiscard]] const SHelpBalloonLayout& Layout() const { return m_layout; }
    [[nodiscard]] const std::vector<std::string>& BodyLines() const { return m_bodyLines; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Relayout();
    [[nodiscard]] QPainterPath Outline() const;

    COLORREF m_background = 0x692728;
    COLORREF m_border = 0x692728;
    COLORREF m_textColor = 0xFFFFFF;
    QPoint m_anchor;
    QRect m_stay;
    QRect m_click;
    SHelpBalloonLayout m_layout;
    std::string m_title;
    std::string m_body;
    int m_wrapBytes;
    std::vector<std::string> m_titleLines;
    std::vector<std::string> m_bodyLines;
    int m_titleHeight = 0;
    int m_lineHeight = 0;
};
