/*
 * Draws a help balloon as a masked, frameless tooltip window. Relayout is the centre: it splits
 * the title, wraps the body, measures both and lets LayoutHelpBalloon place window, body, tail and
 * client area around the anchor. Outline turns that layout into the shape used both for the
 * window's mask and for painting. ShowTip grabs the mouse, and the mouse handlers call HideTip,
 * which releases it, once the pointer leaves the stay rectangle or clicks outside the click
 * rectangle. Heights reserved in Relayout must match the steps paintEvent takes.
 */
#include "Common/Controls/CHelpView.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/HelpBalloonText.h"
#include "Common/Controls/PluginDialogFont.h"
#include "Common/Utility/PluginGlobals.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kTitleTop = 5;       // below the client's top
constexpr int kTitlePadding = 10;  // added to the title's height
constexpr int kSecondTitleLine = 5;
constexpr int kLineSpacing = 4;  // added to the height of a body line
constexpr int kBodyGap = 8;      // between the title and the body

int Scaled(int value)
{
    return ScaleByDpi(value, PluginDpi());
}

// The light edge beside the border: each channel of the background / 3 + 170.
QColor LightTint(COLORREF background)
{
    // A channel cannot pass 255, since 255 / 3 + 170 = 255; a channel of 0 becomes 170.
    const QColor c = ColorFromRef(background);
    return QColor(c.red() / 3 + 170, c.green() / 3 + 170, c.blue() / 3 + 170);
}

}  // namespace

CHelpView::CHelpView(int wrapBytes, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_wrapBytes(wrapBytes)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, moves would arrive only while a button is held, and leaving the balloon
    // would go unnoticed.
    setMouseTracking(true);
}

CHelpView::~CHelpView() = default;

void CHelpView::SetText(const std::string& title, const std::string& body)
{
    m_title = title;
    m_body = body;
    Relayout();
}

void CHelpView::SetAnchor(int x, int y)
{
    m_anchor = QPoint(x, y);
    // A hidden balloon needs no layout here, because ShowTip lays it out again before showing.
    if (isVisible())
        Relayout();
}

void CHelpView::SetBkColor(COLORREF color)
{
    m_background = color;
    update();
}

void CHelpView::SetBorderColor(COLORREF color)
{
    m_border = color;
    update();
}

void CHelpView::SetTextColor(COLORREF color)
{
    m_textColor = color;
    update();
}

void CHelpView::Relayout()
{
    const QFont font = PluginDialogFont();
    const QFontMetrics metrics(font);
    const SHelpTitleLines title = SplitHelpTitle(m_title);
    m_titleLines = {title.first};
    if (!title.second.empty())
        m_titleLines.push_back(title.second);
    int titleWidth = 0;
    for (const std::string& line : m_titleLines)
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(QString::fromStdString(line)));
    // With a font height of 16 at 96 dpi, one title line takes 16 + 10 = 26 pixels and two take 32
    // + 10 + 5 = 47.
    m_titleHeight = m_titleLines.size() == 1 ? metrics.height() + Scaled(kTitlePadding)
                                             : 2 * metrics.height() + Scaled(kTitlePadding) + Scaled(kSecondTitleLine);

    m_bodyLines = WrapHelpBody(m_body, m_wrapBytes);
    m_lineHeight = metrics.height() + Scaled(kLineSpacing);
    int bodyWidth = 0;
    for (const std::string& line : m_bodyLines)
        bodyWidth = std::max(bodyWidth, metrics.horizontalAdvance(QString::fromStdString(line)));
    const int bodyHeight = m_lineHeight * static_cast<int>(m_bodyLines.size());

    // The wider of title and body sets the width. The height includes the gap that paintEvent
    // leaves under the title line.
    const QSize content(std::max(titleWidth, bodyWidth), m_titleHeight + bodyHeight + Scaled(kBodyGap));
    // The balloon is fitted to the screen that holds the anchor. An anchor off every screen falls
    // back to the primary one, and with no screen at all to a fixed rectangle.
    const QScreen* screen = QGuiApplication::screenAt(m_anchor);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    m_layout = LayoutHelpBalloon(m_anchor, content, desktop, PluginDpi());
    setGeometry(m_layout.window);
    // Cuts the window to the balloon's shape. Outline reads m_layout, so this has to follow the
    // new layout.
    setMask(QRegion(Outline().toFillPolygon().toPolygon()));
    update();
}

QPainterPath CHelpView::Outline() const
{
    QPainterPath body;
    body.addRoundedRect(m_layout.body, m_layout.corner / 2.0, m_layout.corner / 2.0);
    QPainterPath tail;
    tail.addPolygon(m_layout.tail);
    tail.closeSubpath();
    // Uniting the two shapes removes the edge between them, so the border runs around body and
    // tail as one line.
    return body.united(tail).simplified();
}

void CHelpView::ShowTip()
{
    Relayout();
    show();
    // The grab brings in moves and clicks outside the window, which are what close the balloon. Qt
    // lets only a visible widget grab the mouse, so show comes first.
    grabMouse();
    const int dpi = PluginDpi();
    m_stay = HelpStayRect(m_layout, dpi);
    m_click = HelpClickRect(m_layout, dpi);
}

void CHelpView::HideTip()
{
    // Every way of closing should come through here, or the mouse would stay grabbed.
    releaseMouse();
    hide();
}

void CHelpView::mouseMoveEvent(QMouseEvent* event)
{
    // Compared in the widget's own coordinates. A move delivered after hiding is ignored.
    if (isVisible() && !m_stay.contains(event->position().toPoint()))
        HideTip();
}

void CHelpView::mousePressEvent(QMouseEvent* event)
{
    if (!m_click.contains(event->position().toPoint()))
        HideTip();
}

void CHelpView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromRef(m_background));
    const QPainterPath outline = Outline();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(LightTint(m_background));
    // The light edges are drawn first, one pixel to either side, so that the border lies on top of
    // them.
    painter.drawPath(outline.translated(1, 1));
    painter.drawPath(outline.translated(-1, -1));
    painter.setPen(ColorFromRef(m_border));
    painter.drawPath(outline);

    const QFont font = PluginDialogFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(ColorFromRef(m_textColor));
    const QRect client = m_layout.client;
    int y = client.top() + Scaled(kTitleTop);
    for (const std::string& line : m_titleLines) {
        painter.drawText(QRect(client.left(), y, client.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(line));
        y += metrics.height() + Scaled(kSecondTitleLine);
    }
    // Taken from the height measured in Relayout, not from y, which has already advanced past the
    // last title line's gap.
    const int titleBottom = client.top() + m_titleHeight;
    painter.drawLine(client.left(), titleBottom, client.right(), titleBottom);
    int lineTop = titleBottom + Scaled(kBodyGap);
    for (const std::string& line : m_bodyLines) {
        painter.drawText(QRect(client.left(), lineTop, client.width(), m_lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(line));
        lineTop += m_lineHeight;
    }
}
