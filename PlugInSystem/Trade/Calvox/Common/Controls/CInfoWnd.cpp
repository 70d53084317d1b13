/*
 * Shows one short text in a small framed window that never takes the focus. SetInfoText fits the
 * window to the text around its present centre, and CreatePopup centres it on a parent, so the two
 * can be called in either order.
 */
#include "Common/Controls/CInfoWnd.h"

#include <QApplication>
#include <QPainter>

namespace {

// The margin on each side is the width of this text.
constexpr const char* kMarginSample = "123456";

}  // namespace

CInfoWnd::CInfoWnd() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The system's message font, as message boxes use it.
    setFont(QApplication::font("QMessageBox"));
}

CInfoWnd::~CInfoWnd() = default;

bool CInfoWnd::CreatePopup(QWidget* parent)
{
    // Without a parent the window shows where it already is.
    if (parent != nullptr) {
        const QPoint centre = parent->mapToGlobal(parent->rect().center());
        move(centre - rect().center());
    }
    show();
    return true;
}

void CInfoWnd::SetInfoText(const QString& text)
{
    m_text = text;
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text) + 2 * metrics.horizontalAdvance(QLatin1String(kMarginSample));
    // With a line height of 20 the window is 60 high, or 80 with m_twoLines.
    const int height = metrics.height() * (m_twoLines ? 4 : 3);
    const QPoint centre = geometry().center();
    QRect place(0, 0, width, height);
    place.moveCenter(centre);
    setGeometry(place);
    update();
}

void CInfoWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel pen draws on the right and bottom edges, which would otherwise fall outside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ToolTipText));
    const int line = QFontMetrics(font()).height();
    // With m_twoLines the text takes the second of the four lines, from 20 to 40 in that example;
    // otherwise it is centred.
    const QRect band = m_twoLines ? QRect(0, line, width(), line) : rect();
    painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
