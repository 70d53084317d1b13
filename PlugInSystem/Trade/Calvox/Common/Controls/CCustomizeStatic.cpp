/*
 * Draws a label's trimmed text and a framed tag to its right, and shows a tooltip over the tag
 * alone. The setters of text and colour ask for a repaint; paintEvent measures both texts and
 * records the tag's frame in m_tagArea. The event handler and ToolTipAt read that frame, so the
 * place of the tooltip follows the last painting, not the last setter.
 */
#include "Common/Controls/CCustomizeStatic.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/Fonts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kBaseDpi = 96;
constexpr int kMainFontPixels = 12;
constexpr int kTagFontPixels = 10;
constexpr int kTagGap = 5;  // between the text and the tag, 96-dpi pixels
// The tooltip stays this long unless the pointer leaves the tag.
constexpr int kTipShowMs = 30'000;

QFont SongFont(int pixelsAt96, int dpi)
{
    QFont font = plat::SongFontPixels(ScaleByDpi(pixelsAt96, dpi));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    return font;
}

}  // namespace

CCustomizeStatic::CCustomizeStatic(QWidget* parent) : QLabel(parent)
{
    const int dpi = PluginDpi();
    m_mainFont = SongFont(kMainFontPixels, dpi);
    m_tagFont = SongFont(kTagFontPixels, dpi);
    // Without tracking, moves arrive only while a button is held, and the event handler could not
    // hide the tip when the pointer leaves the tag.
    setMouseTracking(true);
}

CCustomizeStatic::~CCustomizeStatic() = default;

void CCustomizeStatic::ResetTag()
{
    m_tagText.clear();
    m_tipText.clear();
    m_tagArea = QRect();
    update();
}

void CCustomizeStatic::SetTagText(const QString& text)
{
    m_tagText = text;
    update();
}

void CCustomizeStatic::SetTagTip(const QString& text)
{
    m_tipText = text;
}

void CCustomizeStatic::SetTextColor(COLORREF color)
{
    m_textColor = color;
    update();
}

QString CCustomizeStatic::ToolTipAt(const QPoint& pos) const
{
    return m_tagArea.contains(pos) ? m_tipText : QString();
}

bool CCustomizeStatic::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, m_tagArea, kTipShowMs);
        // Handled here in full, so that QLabel does not show the widget's own tooltip.
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (ToolTipAt(move->position().toPoint()).isEmpty())
            QToolTip::hideText();
    }
    return QLabel::event(event);
}

void CCustomizeStatic::paintEvent(QPaintEvent*)
{
    const QString shown = text().trimmed();
    if (shown.isEmpty()) {
        // A tag is not drawn without a main text, so its frame goes too.
        m_tagArea = QRect();
        return;
    }
    const int dpi = PluginDpi();
    // One 96-dpi pixel in whole device pixels: 1 at 144 dpi, 2 at 192, never 0.
    const int pixel = std::max(1, dpi / kBaseDpi);
    QPainter painter(this);
    const QRect client = rect();

    painter.setFont(m_mainFont);
    painter.setPen(ColorFromRef(m_textColor));
    const QFontMetrics main(m_mainFont);
    const int cx = main.horizontalAdvance(shown);
    const int cy = main.height();
    QRect textRect = client;
    // With room to spare, text and one extra pixel are centred: height 20, cy 14 and pixel 1 give
    // top 2 and a box of 15. Otherwise the box runs past the client's bottom.
    if (pixel + cy < client.height()) {
        const int top = client.top() + (client.height() - cy - pixel) / 2;
        textRect = QRect(client.left(), top, client.width(), cy + pixel);
    } else {
        textRect.setBottom(client.bottom() + pixel);
    }
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    if (m_tagText.isEmpty()) {
        m_tagArea = QRect();
        return;
    }
    painter.setFont(m_tagFont);
    const QFontMetrics tag(m_tagFont);
    const int cx2 = tag.horizontalAdvance(m_tagText);
    const int cy2 = tag.height();
    // Room around the tag's text, 4 pixels at 96 dpi; the margin below is half of it, one share
    // for each side.
    const int pad = dpi / 24;
    const int left = client.left() + cx + ScaleByDpi(kTagGap, dpi) + pixel;
    QRect frame;
    if (pad + cy2 < client.height()) {
        const int height = cy2 + pad;
        frame = QRect(left, client.top() + (client.height() - height) / 2, pad + cx2, height);
    } else {
        frame = QRect(left, client.top(), pad + cx2, client.height());
    }
    painter.setPen(QPen(Qt::black, pixel));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so it is given one less to stay inside the frame.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    m_tagArea = frame;
    const int margin = dpi / 48;
    painter.drawText(frame.adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextSingleLine, m_tagText);
}
