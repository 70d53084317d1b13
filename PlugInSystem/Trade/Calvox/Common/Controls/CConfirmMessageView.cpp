#include "Common/Controls/CConfirmMessageView.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kTabStopChars = 16;

}  // namespace

CConfirmMessageView::CConfirmMessageView(QWidget* parent, QString text, QColor colour, QFont font, QPixmap icon,
                                         QPoint iconAt, QRect textRect, bool wrapWords)
    : QWidget(parent), m_text(std::move(text)), m_colour(colour), m_font(std::move(font)), m_icon(std::move(icon)),
      m_iconAt(iconAt), m_textRect(textRect), m_wrapWords(wrapWords)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int CConfirmMessageView::Flags() const
{
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (m_wrapWords ? Qt::TextWordWrap : 0);
}

int CConfirmMessageView::TextHeight() const
{
    const QFontMetrics metrics(m_font);
    const int tabStop = kTabStopChars * metrics.averageCharWidth();
    return metrics.boundingRect(m_textRect, Flags(), m_text, tabStop).height();
}

void CConfirmMessageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(m_iconAt, m_icon);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(m_wrapWords ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTabStopDistance(kTabStopChars * QFontMetrics(m_font).averageCharWidth());
    painter.drawText(QRectF(m_textRect), m_text, option);
}
