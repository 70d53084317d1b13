#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelSentence.h"

#include "Common/Controls/DpiScale.h"

#include <algorithm>

namespace {

constexpr int kSentenceLeft = 115;
constexpr int kLineGap = 8;
constexpr int kRunGap = 3;
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

SSentencePart Run(const char* text, bool bold = false, QColor colour = Qt::black)
{
    return {QString::fromUtf8(text), 0, bold, colour, false};
}
SSentencePart NextLine(const char* text)
{
    SSentencePart part = Run(text);
    part.newLine = true;
    return part;
}
SSentencePart Edit(int id)
{
    return {QString(), id, false, Qt::black, false};
}

}  // namespace

SSentenceFrame ConditionSentenceFrame(const QRect& checkBox, int dpi)
{
    return {ScaleByDpi(kSentenceLeft, dpi), checkBox.top(), checkBox.height(), ScaleByDpi(kLineGap, dpi),
            ScaleByDpi(kRunGap, dpi)};
}

SSentenceLayout LayoutSentence(std::span<const SSentencePart> parts, const SSentenceFrame& frame,
                               const SentenceTextWidth& width, const SentenceEditSize& editSize)
{
    SSentenceLayout layout;
    int x = frame.left;
    int top = frame.top;
    int floor = 0;  // the lowest edge the line before reached
    for (const SSentencePart& part : parts) {
        if (part.newLine) {
            floor = std::max(floor, top + frame.lineHeight);
            top += frame.lineHeight + frame.lineGap;
            x = frame.left;
        }
        if (part.editId != 0) {
            const QSize size = editSize(part.editId);
            const int y = std::max(top + (frame.lineHeight - size.height()) / 2, std::min(floor, top));
            layout.edits.push_back({part.editId, QRect(QPoint(x, y), size)});
            x += size.width() + frame.runGap;
            floor = std::max(floor, y + size.height());
            continue;
        }
        const int w = width(part.text, part.bold);
        layout.runs.push_back({part.text, part.bold, part.colour, QRect(x, top, w, frame.lineHeight)});
        x += w + frame.runGap;
    }
    return layout;
}

std::vector<SSentencePart> StopLossSentence(bool concise, int priceId, int percentId)
{
    if (concise)
        return {Run("跌幅", true), Run("(相对于买入成本)≥"), Edit(percentId),
                Run("%，则触发本条件，按止损报价方式执行。")};
    return {Run("如果当前行情价格≤"),
            Edit(priceId),
            Run("元(即，相对于买入成本，跌幅≥"),
            Edit(percentId),
            Run("%)，则以当前行情价格作为触碰价格，并以前述止损报价"),
            NextLine("方式设置立即止损。")};
}

std::vector<SSentencePart> TakeProfitSentence(bool concise, int priceId, int percentId)
{
    if (concise)
        return {Run("涨幅", true), Run("(相对于买入成本)≥"), Edit(percentId),
                Run("%，则触发本条件，按止盈报价方式执行。")};
    return {Run("如果当前行情价格≥"),
            Edit(priceId),
            Run("元(即，相对于买入成本，涨幅≥"),
            Edit(percentId),
            Run("%)，则以当前行情价格作为触碰价格，并以前述止盈报价"),
            NextLine("方式设置立即止盈。")};
}

QString OvertimeUnit(bool concise, int sellType, const QString& sellTypeText)
{
    return !concise && sellType == 0 ? QString::fromUtf8("日") : sellTypeText;
}

std::vector<SSentencePart> OvertimeSentence(bool concise, const QString& unit, int periodId, int priceId, int percentId)
{
    SSentencePart unitRun{unit, 0, false, kRed, false};
    if (concise)
        return {Run("持股周期", true),
                Run("≥"),
                Edit(periodId),
                Run("个("),
                unitRun,
                Run(")大盘K线"),
                Run("且", false, kBlue),
                Run("涨幅"),
                Run("(相对于买入成本)≤"),
                Edit(percentId),
                Run("%，则触发本条件，按止盈报价方式执行。")};
    return {Run("买入后计算，持股周期(不含卖出时本根大盘K线)≥"),
            Edit(periodId),
            Run("个("),
            unitRun,
            Run(")大盘K线"),
            Run("且", false, kBlue),
            Run("当前行情价格≤"),
            Edit(priceId),
            Run("元(即，相对于买入成本，"),
            NextLine("涨幅≤"),
            Edit(percentId),
            Run("%)则以当前行情价格作为触碰价格，并以前述止盈报价方式设置立即下单。")};
}

std::vector<SSentencePart> RestrictSentence(bool concise, const SRestrictSentenceIds& ids)
{
    std::vector<SSentencePart> parts;
    if (concise)
        parts = {Run("如果"), Edit(ids.lowPercent),  Run("%≤"), Run("涨跌幅", true), Run("(相对于昨收价)"),
                 Run("≤"),    Edit(ids.highPercent), Run("%，")};
    else
        parts = {Run("如果"),
                 Edit(ids.lowPrice),
                 Run("元≤当前行情价格≤"),
                 Edit(ids.highPrice),
                 Run("元，(即，"),
                 Edit(ids.lowPercent),
                 Run("%≤"),
                 Run("涨跌幅(相对于昨收价)"),
                 Run("≤"),
                 Edit(ids.highPercent),
                 Run("%)，")};
    const SSentencePart tail[] = {
        Run("则"),          Edit(ids.hour),          Run(":"),
        Edit(ids.minute),   Run("前，不提交到柜台"), NextLine("限制提交条件生效范围："),
        Edit(ids.scopeAll), Edit(ids.scopeSome),     Run("在下方红色复选框中勾选限制提交的条件", false, kRed)};
    parts.insert(parts.end(), std::begin(tail), std::end(tail));
    return parts;
}
