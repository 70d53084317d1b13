/*
 * Paints a titled section and keeps a control and a note lined up behind its title. The position
 * of both depends on the title's width and the section's width, so SetTitle, SetTitleTrail and
 * resizeEvent all end in PlaceTrail. Child layouts stay below the strip through the contents
 * margins set in the constructor, while the trail is placed by hand inside it.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPolicySection.h"

#include "Common/Controls/DpiScale.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {
const QColor kActiveBody(228, 220, 255);
const QColor kLockedBody(191, 191, 191);
const QColor kFrame(125, 125, 125);
const QColor kTitleStrip(98, 98, 98);
constexpr int kTrailGap = 5;
}  // namespace

CSellPolicySection::CSellPolicySection(int dpi, QWidget* parent) : QWidget(parent), m_dpi(dpi)
{
    // The top margin includes the strip: at 96 dpi it is 20 + 4 = 24.
    setContentsMargins(ScaleByDpi(6, dpi), TitleHeight() + ScaleByDpi(4, dpi), ScaleByDpi(6, dpi), ScaleByDpi(4, dpi));
}

int CSellPolicySection::TitleHeight() const
{
    return ScaleByDpi(kTitleHeight, m_dpi);
}

QRect CSellPolicySection::TitleRect() const
{
    return {0, 0, width(), TitleHeight()};
}

void CSellPolicySection::SetTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    PlaceTrail();
    update();
}

void CSellPolicySection::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

// The note is placed only together with a control. Both are held by QPointer, so deleting either
// elsewhere just leaves it out of the next placement.
void CSellPolicySection::SetTitleTrail(QWidget* control, QLabel* note)
{
    m_trail = control;
    m_note = note;
    if (note != nullptr) {
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        note->setPalette(palette);
        note->setAutoFillBackground(false);
    }
    PlaceTrail();
    update();
}

void CSellPolicySection::PlaceTrail()
{
    if (m_trail == nullptr)
        return;
    // With a title 60 px wide and a control of 50 by 16 at 96 dpi, the control gets x = 65 and y =
    // 2.
    const int x = fontMetrics().horizontalAdvance(m_title) + ScaleByDpi(kTrailGap, m_dpi);
    const int h = std::min(m_trail->sizeHint().height(), TitleHeight());
    m_trail->setGeometry(x, (TitleHeight() - h) / 2, m_trail->sizeHint().width(), h);
    m_trail->raise();
    if (m_note != nullptr) {
        // right() is the last pixel inside the control, hence the + 1: in the same example 114 + 1
        // + 5 = 120.
        const int left = m_trail->geometry().right() + 1 + ScaleByDpi(kTrailGap, m_dpi);
        // A section narrower than the title and control gives the note width 0 instead of a
        // negative one.
        m_note->setGeometry(left, 0, std::max(0, width() - left), TitleHeight());
        m_note->raise();
    }
}

void CSellPolicySection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceTrail();
}

void CSellPolicySection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect body = rect();
    painter.fillRect(body, m_active ? kActiveBody : kLockedBody);
    painter.setPen(kFrame);
    // drawRect with a one-pixel pen reaches one pixel past the given width and height, so the
    // frame would lose its right and bottom edges without the - 1.
    painter.drawRect(body.adjusted(0, 0, -1, -1));
    const QRect strip = TitleRect();
    // Filled after the frame, so the strip covers the frame's top edge.
    painter.fillRect(strip, kTitleStrip);
    painter.setPen(Qt::white);
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, m_title);
}
