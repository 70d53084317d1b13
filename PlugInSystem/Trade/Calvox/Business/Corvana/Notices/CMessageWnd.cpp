/*
 * Splits a notice's text into lines and paints them one under the other in the frame's body, each
 * in the rectangle LineRect gives it.
 */
#include "Business/Corvana/Notices/CMessageWnd.h"

#include "Business/Corvana/Notices/NoticeText.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

constexpr int kGapAt96 = 5;
constexpr int kLineHeightAt96 = 20;

}  // namespace

void CMessageWnd::TakeContent(const std::string& text, HWND)
{
    m_lines = SplitNoticeLines(text);
}

QRect CMessageWnd::LineRect(int index) const
{
    const QRect body = BodyRect();
    const int height = Scaled(kLineHeightAt96);
    const int left = body.left() + Scaled(kGapAt96);
    return {left, body.top() + index * height, body.right() + 1 - left, height};
}

void CMessageWnd::DrawBody(QPainter& painter, const QRect&)
{
    if (Look().lineFont != nullptr)
        painter.setFont(*Look().lineFont);
    if (const QWidget* widget = GetWidget())
        painter.setPen(widget->palette().color(QPalette::ButtonText));
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        painter.drawText(LineRect(static_cast<int>(i)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(m_lines[i]));
}
