#include "Common/Controls/CNoteLabel.h"

#include "Common/Controls/SpacedText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

QTextOption WrappedAt(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

}  // namespace

CNoteLabel::CNoteLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

int CNoteLabel::LineGap() const
{
    // A sixth of the font's height, at least two pixels: the notes' 12-pixel lines get 2.
    return std::max(2, fontMetrics().height() / 6);
}

int CNoteLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int textWidth = std::max(1, width - margins.left() - margins.right());
    const CSpacedText text(this->text(), font(), WrappedAt(alignment()), textWidth, QPoint(0, 0), LineGap(),
                           const_cast<CNoteLabel*>(this));
    return text.Height() + margins.top() + margins.bottom();
}

QSize CNoteLabel::sizeHint() const
{
    const int width = QLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize CNoteLabel::minimumSizeHint() const
{
    // As a wrapping label's: its longest word wide, one line high (the layout asks the height for
    // the width it gives).
    return {QLabel::minimumSizeHint().width(), heightForWidth(QWIDGETSIZE_MAX)};
}

void CNoteLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect();
    CSpacedText(text(), font(), WrappedAt(alignment()), area.width(), area.topLeft(), LineGap(), this).Draw(painter);
}
