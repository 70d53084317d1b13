#include "Common/Controls/CStaticBtn.h"

#include "Common/Controls/CControlTimer.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Utility/PluginGlobals.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A press waits this long for the second press of a double click before it counts as a click,
// so that a double click advances once.
constexpr UINT kDoubleClickWaitMs = 200;
constexpr UINT_PTR kClickTimerId = 1;
// Left and right aligned labels keep this far from the frame (96-dpi pixels).
constexpr int kTextInset = 2;
constexpr COLORREF kNoStateColor = 0xF0F0F0;

}  // namespace

CStaticBtn::CStaticBtn(QWidget* parent)
    : QWidget(parent), m_current(m_states.end()), m_clickTimer(std::make_unique<CControlTimer>([this] {
          // The wait for a second press ran out: one advance.
          m_clickTimer->Stop();
          Advance();
      }))
{
}

CStaticBtn::~CStaticBtn() = default;

void CStaticBtn::SubclassDlgItem(int id, CWidgetWnd* parent)
{
    m_notifier.Attach(id, parent, this);
}

void CStaticBtn::SetItems(const std::map<int, SStaticBtnState>& states, const SStaticBtnColors& style)
{
    m_style = style;
    m_states = states;
    m_current = m_states.begin();
    update();
}

std::optional<int> CStaticBtn::CurrentKey() const
{
    if (m_current == m_states.end())
        return std::nullopt;
    return m_current->first;
}

void CStaticBtn::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click comes before its double-click event: it belongs to
    // the double click, which advances by itself.
    if (!m_clickTimer->Running())
        m_clickTimer->Start(kClickTimerId, kDoubleClickWaitMs);
}

void CStaticBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_clickTimer->Stop();
    Advance();
}

void CStaticBtn::Advance()
{
    if (m_states.empty())
        return;
    if (m_current == m_states.end() || ++m_current == m_states.end())
        m_current = m_states.begin();
    m_notifier.Send(::WM_BTN_CHANGE, static_cast<WPARAM>(m_current->first), static_cast<LPARAM>(m_tag));
    update();
}

void CStaticBtn::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hover = true;
    update();
}

void CStaticBtn::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    update();
}

void CStaticBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, ColorFromRef(m_style.background));
    const bool hasState = m_current != m_states.end();
    const COLORREF frame =
        hasState ? (m_hover ? m_current->second.hoverFrameColor : m_current->second.frameColor) : kNoStateColor;
    const int width = std::max(0, m_style.frameWidth);
    if (width > 0) {
        // The frame lies inside the client rectangle, as a pen of that width drawn around it.
        const QColor colour = ColorFromRef(frame);
        painter.fillRect(QRect(client.left(), client.top(), client.width(), width), colour);
        painter.fillRect(QRect(client.left(), client.bottom() - width + 1, client.width(), width), colour);
        painter.fillRect(QRect(client.left(), client.top(), width, client.height()), colour);
        painter.fillRect(QRect(client.right() - width + 1, client.top(), width, client.height()), colour);
    }
    if (!hasState)
        return;
    painter.setFont(m_style.font.value_or(font()));
    painter.setPen(ColorFromRef(m_current->second.textColor));
    const int inset = kTextInset * PluginDpiStep();
    Qt::Alignment align = Qt::AlignVCenter;
    QRect textRect = client;
    switch (m_alignment) {
    case AlignLeft:
        align |= Qt::AlignLeft;
        textRect.setLeft(client.left() + inset);
        break;
    case AlignRight:
        align |= Qt::AlignRight;
        textRect.setRight(client.right() - inset);
        break;
    case AlignCenter: align |= Qt::AlignHCenter; break;
    }
    painter.drawText(textRect, static_cast<int>(align | Qt::TextSingleLine),
                     QString::fromStdString(m_current->second.label));
}
