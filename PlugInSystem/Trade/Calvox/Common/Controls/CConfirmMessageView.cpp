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

void CConfirmMessageView::SetLineGap(int pixels)
{
    m_lineGap = pixels;
    update();
}

std::vector<int> CConfirmMessageView::LineTops() const
{
    const int step = QFontMetrics(m_font).height() + m_lineGap;
    std::vector<int> tops;
    int top = m_textRect.top();
    for (qsizetype i = 0, lines = m_text.count(QLatin1Char('\n')) + 1; i < lines; ++i, top += step)
        tops.push_back(top);
    return tops;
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
    if (m_wrapWords || m_lineGap == 0) {
        painter.drawText(QRectF(m_textRect), m_text, option);
        return;
    }
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    const std::vector<int> tops = LineTops();
    const int height = QFontMetrics(m_font).height();
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(m_textRect.left(), tops[static_cast<std::size_t>(i)], m_textRect.width(), height),
                         lines[i], option);
}
