#include "Business/Corvana/Notices/CNoticeWnd.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/WindowActivation.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <utility>

namespace {

constexpr int kCaptionHeightAt96 = 30;
constexpr int kNoticeGapAt96 = 5;
constexpr int kBodyInset = 4;
constexpr int kCaptionTextIndent = 10;

// The widget of a notice: it hands its events to the window.
class CNoticeWidget final : public QWidget {
public:
    explicit CNoticeWidget(CNoticeWnd& window, QWidget* owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
          m_window(window)
    {
        // It comes by itself while the investor types elsewhere: it never takes the keyboard,
        // not even when clicked (its close button and caption need only the mouse). A window
        // manager stacks a window that does not take the keyboard under the one that has it,
        // which may be a modal dialog: the notice stays on top of the program's windows instead,
        // beside the modal one (KeepClearOfModal).
        setMouseTracking(true);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_window.Paint(painter);
    }
    void resizeEvent(QResizeEvent*) override { m_window.Layout(width(), height()); }
    void mousePressEvent(QMouseEvent* event) override { m_window.MousePress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { m_window.MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { m_window.MouseRelease(event); }

private:
    CNoticeWnd& m_window;
};

}  // namespace

CNoticeWnd::CNoticeWnd(SNoticeLook look) : m_look(std::move(look)) {}

CNoticeWnd::~CNoticeWnd()
{
    (void)CWidgetWnd::DestroyWindow();
}

int CNoticeWnd::Scaled(int n) const
{
    const int dpi = m_look.dpi ? m_look.dpi() : 96;
    return ScaleByDpi(n, dpi > 0 ? dpi : 96);
}

bool CNoticeWnd::Create(const std::string& title, int width, int height, HWND owner)
{
    if (HasWindow())
        return true;
    auto* widget = new CNoticeWidget(*this, WidgetOf(CWnd::FromHandle(owner)));
    if (!CreateWidgetWindow(widget))
        return false;
    SetWindowText(title);
    widget->resize(width, height);
    Layout(width, height);
    return true;
}

void CNoticeWnd::SetContent(const std::string& text, HWND notifyWindow)
{
    TakeContent(text, notifyWindow);
    // A visible notice shows its new lines at once.
    if (QWidget* widget = GetWidget(); widget != nullptr && widget->isVisible())
        widget->update();
}

void CNoticeWnd::ShowOnTop()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    // A report to a notice still shown is announced anew: it gets a minute of its own, else a
    // report late in the minute would vanish as it comes.
    if (widget->isVisible())
        SetTimer(kHideTimer, kHideAfterMs);
    // Above the program's windows, without the keyboard, clear of a modal window that runs.
    plat::ShowUnasked(widget);
}

bool CNoticeWnd::IsShown() const
{
    const QWidget* widget = GetWidget();
    return widget != nullptr && widget->isVisible();
}

void CNoticeWnd::MoveToCornerOf(HWND owner, int lift)
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    const QWidget* ownerWidget = WidgetOf(CWnd::FromHandle(owner));
    const QPoint corner = ownerWidget != nullptr
                              ? ownerWidget->mapToGlobal(ownerWidget->rect().bottomRight()) + QPoint(1, 1)
                              : QPoint(0, 0);
    widget->move(corner - QPoint(widget->width(), widget->height() + lift));
    // Never over the buttons of a modal window that runs (a dialog may cover the view's corner).
    plat::KeepClearOfModal(widget);
}

void CNoticeWnd::OnShowWindow(BOOL show, UINT status)
{
    CWidgetWnd::OnShowWindow(show, status);
    // Every showing or hiding starts the minute again (a report while shown does so in
    // ShowOnTop).
    SetTimer(kHideTimer, kHideAfterMs);
}

void CNoticeWnd::OnTimer(UINT_PTR id)
{
    if (id != kHideTimer) {
        CWidgetWnd::OnTimer(id);
        return;
    }
    (void)ShowWindow(SW_HIDE);
    KillTimer(kHideTimer);
}

void CNoticeWnd::Layout(int width, int height)
{
    const int captionHeight = height <= Scaled(kCaptionHeightAt96) ? height : Scaled(kCaptionHeightAt96);
    m_caption = QRect(0, 0, width, captionHeight);
    m_body = QRect(0, captionHeight, width, height - captionHeight)
                 .adjusted(kBodyInset, kBodyInset, -kBodyInset, -kBodyInset);
    m_close = QRect();
    if (!m_look.closeFaces.isNull()) {
        const int gap = Scaled(kNoticeGapAt96);
        const QSize face(m_look.closeFaces.width(), m_look.closeFaces.height() / 2);
        m_close = QRect(QPoint(width - gap - face.width(), gap), face);
    }
}

void CNoticeWnd::Paint(QPainter& painter)
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return;
    const QRect client = widget->rect();
    QLinearGradient gradient(client.topLeft(), client.bottomLeft());
    gradient.setColorAt(0, QColor(220, 220, 220));
    gradient.setColorAt(1, QColor(252, 252, 252));
    painter.fillRect(client, gradient);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(client.adjusted(0, 0, -1, -1));

    if (!m_look.captionStrip.isNull())
        painter.drawPixmap(m_caption, m_look.captionStrip);
    const QPen pen = painter.pen();
    const QFont font = painter.font();
    painter.setPen(widget->palette().color(QPalette::ButtonText));
    if (m_look.captionFont != nullptr)
        painter.setFont(*m_look.captionFont);
    painter.drawText(m_caption.adjusted(kCaptionTextIndent, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(GetWindowText()));
    if (!m_close.isEmpty())
        painter.drawPixmap(m_close, m_look.closeFaces,
                           QRect(0, m_closePressed ? m_close.height() : 0, m_close.width(), m_close.height()));
    painter.setPen(pen);
    painter.setFont(font);
    DrawBody(painter, m_body);
}

void CNoticeWnd::MousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    QWidget* widget = GetWidget();
    if (m_caption.contains(at) && !m_close.contains(at)) {
        // Dragged by its caption: the window follows the mouse until the release.
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - widget->pos();
        return;
    }
    if (m_close.contains(at)) {
        m_closePressed = true;
        widget->update();
    }
}

void CNoticeWnd::MouseMove(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton) != 0) {
        GetWidget()->move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    Hover(event->position().toPoint());
}

void CNoticeWnd::MouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const QPoint at = event->position().toPoint();
    const bool wasPressed = std::exchange(m_closePressed, false);
    if (wasPressed)
        GetWidget()->update();
    Released(at);
    // Closing destroys the window; the object stays for the next notice.
    if (wasPressed && m_close.contains(at))
        CallLater([this] { DestroyWindow(); });
}
