/*
 * Works out a confirmation dialog's geometry from measured sizes alone, without touching a widget.
 * The message is split into lines first, because their number and widest width are what the layout
 * starts from. The layout then fixes the client size and places the buttons inside it.
 */
#include "Common/Controls/ConfirmDlgLayout.h"

#include "Common/Controls/DpiScale.h"

namespace {

// A tab is measured as eight blanks.
constexpr std::string_view kTabAsBlanks = "        ";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement is never scanned again. An
    // empty from would match forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

int ConfirmLineGap(int dpi)
{
    return ScaleByDpi(4, dpi);
}

std::vector<std::string> ConfirmDlgLines(std::string_view message)
{
    std::string text(message);
    // The added break closes the last piece, so the loop needs no case for a tail: "a\r\nb" gives
    // two lines and an empty message gives one empty line.
    text += "\r\n";
    ReplaceAll(text, "\t", kTabAsBlanks);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}

SConfirmButtons PlaceConfirmButtons(const QSize& client, const QSize& button, int y, bool okOnly, int dpi)
{
    const int middle = client.width() / 2;
    const int gap = ScaleByDpi(3, dpi);
    const int top = y > 0 ? y : client.height() - ScaleByDpi(10, dpi) - button.height();
    SConfirmButtons out;
    if (okOnly) {
        out.ok = QRect(QPoint(middle - button.width() / 2, top), button);
        return out;
    }
    out.ok = QRect(QPoint(middle - gap - button.width(), top), button);
    out.cancel = QRect(QPoint(middle + gap, top), button);
    return out;
}

SConfirmDlgLayout LayOutConfirmDlg(const SConfirmDlgMetrics& m)
{
    SConfirmDlgLayout out;
    out.textHeight = (m.charHeight + ConfirmLineGap(m.dpi)) * m.lineCount;
    const int h = m.button.height();
    out.client = QSize(m.widestLine + ScaleByDpi(200, m.dpi) + 2 * m.charWidth, out.textHeight + 3 * h);
    out.buttons =
        PlaceConfirmButtons(out.client, m.button, out.textHeight + h - ScaleByDpi(10, m.dpi), m.okOnly, m.dpi);
    return out;
}

QRect ConfirmDlgTextRect(const QSize& client, int iconWidth, int charWidth, int dpi)
{
    const int five = ScaleByDpi(5, dpi);
    const int twenty = ScaleByDpi(20, dpi);
    QRect rect(QPoint(0, 0), client);
    rect.adjust(five, twenty, -twenty, -twenty);
    // Only the left edge moves, so the width shrinks. An icon 32 wide and characters 16 wide put
    // it at 5 + 16 + 5 + 32 = 58 at 96 dpi.
    rect.setLeft(rect.left() + iconWidth / 2 + five + 2 * charWidth);
    return rect;
}

std::string ConfirmDlgDrawnText(std::string_view message)
{
    std::string text(message);
    ReplaceAll(text, "（", "(");
    ReplaceAll(text, "）", ")");
    return text;
}
