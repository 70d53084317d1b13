/*
 * Shows an icon and a laid-out message as one passive widget. TextHeight, LineTops and paintEvent
 * each build a fresh layout through LayOut, so they agree with the current line gap and no cached
 * layout has to be dropped when it changes. Set the gap before measuring the height.
 */
#include "Common/Controls/CConfirmMessageView.h"

#include "Common/Controls/SpacedText.h"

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
    // Mouse events go to the widget beneath as if this one were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CConfirmMessageView::~CConfirmMessageView() = default;

std::unique_ptr<CSpacedText> CConfirmMessageView::LayOut() const
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(m_wrapWords ? QTextOption::WordWrap : QTextOption::NoWrap);
    // An average character width of 6 pixels puts a stop every 96.
    option.setTabStopDistance(kTabStopChars * QFontMetrics(m_font).averageCharWidth());
    return std::make_unique<CSpacedText>(m_text, m_font, option, m_textRect.width(), m_textRect.topLeft(), m_lineGap,
                                         const_cast<CConfirmMessageView*>(this));
}

int CConfirmMessageView::TextHeight() const
{
    return LayOut()->Height();
}

void CConfirmMessageView::SetLineGap(int pixels)
{
    m_lineGap = pixels;
    update();
}

std::vector<int> CConfirmMessageView::LineTops() const
{
    return LayOut()->LineTops();
}

void CConfirmMessageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(m_iconAt, m_icon);
    painter.setPen(m_colour);
    LayOut()->Draw(painter);
}
