#include "Common/Controls/CXHyperLink.h"

#include "Common/Messages/ControlMessages.h"
#include "Platform/AsciiCase.h"
#include "Platform/ProcessLauncher.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The desktop's own opener of addresses; it picks the user's browser or mail program.
constexpr const char* kDesktopOpener = "xdg-open";

CXHyperLink::Opener& TheOpener()
{
    static CXHyperLink::Opener opener;
    return opener;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && plat::EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

CXHyperLink::CXHyperLink(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // As a static control draws its text: from the top left unless the owner aligns it.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyLook();
}

CXHyperLink::~CXHyperLink() = default;

void CXHyperLink::SubclassDlgItem(int id, CWidgetWnd* parent)
{
    m_notifier.Attach(id, parent, this);
    if (m_url.empty())
        m_url = text().toStdString();
    if (text().isEmpty())
        setText(QString::fromStdString(m_url));
    FitToText();
}

void CXHyperLink::SetURL(const std::string& url)
{
    m_url = url;
    if (text().isEmpty())
        setText(QString::fromStdString(url));
    FitToText();
    if (m_showToolTip)
        setToolTip(QString::fromStdString(url));
}

void CXHyperLink::SetUnderline(Underline mode)
{
    m_underline = mode;
    ApplyLook();
}

void CXHyperLink::SetVisited(bool visited)
{
    m_visited = visited;
    ApplyLook();
}

void CXHyperLink::SetColors(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_linkColor = link;
    m_visitedColor = visited;
    m_hoverColor = hover;
    ApplyLook();
}

void CXHyperLink::SetBackground(std::optional<COLORREF> color)
{
    m_background = color;
    update();
}

void CXHyperLink::SetShowToolTip(bool show)
{
    m_showToolTip = show;
    setToolTip(show ? QString::fromStdString(m_url) : QString());
}

bool CXHyperLink::IsOpenableAddress(const std::string& url)
{
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "mailto:");
}

bool CXHyperLink::OpenWithDesktop(const std::string& url)
{
    // The address is one argument of the opener: nothing in it can become a command.
    return IsOpenableAddress(url) && plat::LaunchProgram(kDesktopOpener, {url}).started;
}

void CXHyperLink::SetOpener(Opener opener)
{
    TheOpener() = std::move(opener);
}

void CXHyperLink::Click()
{
    m_hover = false;
    bool ok = true;
    if (m_openOnClick) {
        const Opener& opener = TheOpener();
        ok = !m_url.empty() && (opener ? opener(m_url) : OpenWithDesktop(m_url));
    }
    if (ok)
        m_visited = true;
    else
        QApplication::beep();
    ApplyLook();
    if (m_notifyParent)
        m_notifier.Send(::WM_XHYPERLINK_CLICKED, static_cast<WPARAM>(m_notifier.Id()));
}

void CXHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void CXHyperLink::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    m_hover = true;
    ApplyLook();
}

void CXHyperLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    m_hover = false;
    ApplyLook();
}

void CXHyperLink::ApplyLook()
{
    QFont f = font();
    f.setUnderline(m_underline == UnderlineAlways || (m_underline == UnderlineHover && m_hover));
    setFont(f);
    update();
}

void CXHyperLink::FitToText()
{
    if (!m_autoSize)
        return;
    QFont underlined = font();
    underlined.setUnderline(true);
    const QFontMetrics metrics(underlined);
    // Some CJK fonts put the underline below their line height: keep it inside the label.
    const int textHeight =
        std::max(metrics.height(), metrics.ascent() + metrics.underlinePos() + metrics.lineWidth() + 1);
    const QSize wanted(metrics.horizontalAdvance(text()) + 2 * margin(), textHeight + 2 * margin());
    QRect place = geometry();
    const int dw = wanted.width() - place.width();
    const int dh = wanted.height() - place.height();
    // The label keeps its anchor: its centre for centred text, its right edge for text on the
    // right, else its left edge; a vertically centred label grows evenly up and down.
    const Qt::Alignment align = alignment();
    int x = place.x();
    if (align & Qt::AlignHCenter)
        x -= dw / 2;
    else if (align & Qt::AlignRight)
        x -= dw;
    const int y = (align & Qt::AlignVCenter) ? place.y() - dh / 2 : place.y();
    setGeometry(x, y, wanted.width(), wanted.height());
}

void CXHyperLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a colour of its own the link shows its parent's background (a gradient form).
    if (m_background)
        painter.fillRect(rect(), ColorFromRef(*m_background));
    painter.setFont(font());
    painter.setPen(ColorFromRef(m_hover ? m_hoverColor : (m_visited ? m_visitedColor : m_linkColor)));
    painter.drawText(contentsRect(), static_cast<int>(alignment() | Qt::TextSingleLine), text());
}
