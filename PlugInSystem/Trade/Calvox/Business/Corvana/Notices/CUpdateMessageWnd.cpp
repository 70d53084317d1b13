/*
 * Turns the update text into link lines and posts a message when one is clicked. TakeContent
 * stores the lines without positions, DrawBody records each line's rectangle while painting it,
 * and Hover and Released test the mouse against those rectangles, so a line can be hit only after
 * it has been painted.
 */
#include "Business/Corvana/Notices/CUpdateMessageWnd.h"

#include "Business/Corvana/Notices/NoticeText.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/Fonts.h"
#include "Platform/WindowMessages.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kUpdateGapAt96 = 5;
constexpr int kUpdateLineHeightAt96 = 20;
constexpr int kLinkWideningAt96 = 10;
constexpr int kLinkFontPixelsAt96 = 12;
constexpr std::size_t kTipBytes = 255;

}  // namespace

CUpdateMessageWnd::CUpdateMessageWnd(SNoticeLook look) : CNoticeWnd(std::move(look))
{
    m_linkFont = plat::SongFontPixels(Scaled(kLinkFontPixelsAt96));
    m_linkFont.setWeight(QFont::Medium);
    m_linkFont.setUnderline(true);
}

void CUpdateMessageWnd::TakeContent(const std::string& text, HWND notifyWindow)
{
    m_tips.clear();
    // The limit counts GBK bytes, so each line is cut in that encoding and turned back into UTF-8.
    // Its rectangle starts empty and contains no point.
    for (const std::string& line : SplitNoticeLines(text))
        m_tips.push_back({plat::GbkToUtf8(plat::Utf8ToGbkCut(line, kTipBytes)), {}});
    m_notify = notifyWindow;
}

void CUpdateMessageWnd::DrawBody(QPainter& painter, const QRect& body)
{
    painter.setFont(m_linkFont);
    painter.setPen(QColor(0, 0, 255));
    const QFontMetrics metrics(m_linkFont);
    const int left = body.left() + Scaled(kUpdateGapAt96);
    int top = body.top();
    for (STipInfo& tip : m_tips) {
        const QString text = QString::fromStdString(tip.text);
        // At 96 dpi a text 100 pixels wide gets a link 110 wide and 20 high.
        tip.click = QRect(left, top, metrics.horizontalAdvance(text) + Scaled(kLinkWideningAt96),
                          Scaled(kUpdateLineHeightAt96));
        painter.drawText(tip.click, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        // QRect::bottom() is top + height - 1: a line at 30 of height 20 ends at 49, and the next
        // starts at 50.
        top = tip.click.bottom() + 1;
    }
}

void CUpdateMessageWnd::Hover(const QPoint& at)
{
    bool overLink = false;
    for (const STipInfo& tip : m_tips)
        overLink = overLink || tip.click.contains(at);
    if (QWidget* widget = GetWidget())
        widget->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CUpdateMessageWnd::Released(const QPoint& at)
{
    for (const STipInfo& tip : m_tips)
        if (tip.click.contains(at)) {
            if (m_notify != kNullHwnd)
                (void)plat::PostMessage(m_notify, WM_USER_CLICK_SETUP_UPDATE, 0, 0);
            return;
        }
}
