#pragma once

// A label that draws its text followed by a small framed tag ("成1", "成" for the STAR board's
// growth tier) with a tooltip of its own that shows only over the tag. Fonts: "宋体" of 12 and
// 10 pixels at 96 dpi, scaled with the host's dpi. UI thread.
#include "Common/Controls/ColorRef.h"

#include <QFont>
#include <QLabel>
#include <QRect>

class CCustomizeStatic : public QLabel {
    Q_OBJECT

public:
    explicit CCustomizeStatic(QWidget* parent = nullptr);
    ~CCustomizeStatic() override;

    // No tag, no tooltip.
    void ResetTag();
    void SetTagText(const QString& text);
    void SetTagTip(const QString& text);
    void SetTextColor(COLORREF color);

    [[nodiscard]] QString TagText() const { return m_tagText; }
    // The frame around the tag as last painted; empty without a tag.
    [[nodiscard]] QRect TagArea() const { return m_tagArea; }
    // The tooltip that a pointer at pos shows: the tag's tip inside the tag, else none.
    [[nodiscard]] QString ToolTipAt(const QPoint& pos) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tagText;
    QString m_tipText;
    COLORREF m_textColor = 0;
    QFont m_mainFont;
    QFont m_tagFont;
    QRect m_tagArea;
};
