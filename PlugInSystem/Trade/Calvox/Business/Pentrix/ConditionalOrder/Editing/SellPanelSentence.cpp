/*
 * Composes the condition sentences as ordered lists of parts and turns such a list into pixel
 * rectangles. Each sentence function strings together text runs and edit ids in reading order
 * through a few small builders; the fall-back sentences all begin with the line from RangeLine and
 * append their own condition. LayoutSentence then walks the list once, measuring text and edits
 * through the two callbacks it is given. The order of the parts is therefore the order on screen.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelSentence.h"

#include "Common/Controls/DpiScale.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

// These three are unscaled pixels; ConditionSentenceFrame scales them to the dpi.
constexpr int kSentenceLeft = 115;
constexpr int kLineGap = 8;
constexpr int kRunGap = 3;
const QColor kSentenceRed(255, 0, 0);
const QColor kSentenceBlue(0, 0, 255);

SSentencePart Run(const char* text, bool bold = false, QColor colour = Qt::black)
{
    // The initialisers follow the field order of SSentencePart: text, edit id, bold, colour, new
    // line. Edit id 0 is what marks a part as text, and the link stays 0 unless Linked sets it.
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
    // The id must not be 0, or LayoutSentence would treat the part as an empty run.
    return {QString(), id, false, Qt::black, false};
}
SSentencePart And()
{
    return Run("且", false, kSentenceBlue);
}

// A word that carries a definition link: the word, the link and the sign after it, or (without
// links) one run of all three but the link.
void Linked(std::vector<SSentencePart>& parts, bool links, const char* word, bool bold, int link, const char* sign)
{
    // One joined run leaves no part gap between word and sign, and the sign then takes the word's
    // weight as well.
    if (!links) {
        parts.push_back(Run((std::string(word) + sign).c_str(), bold));
        return;
    }
    parts.push_back(Run(word, bold));
    SSentencePart linkRun = Run("(查看定义)", false, kSentenceBlue);
    linkRun.link = link;
    parts.push_back(linkRun);
    parts.push_back(Run(sign));
}

void Append(std::vector<SSentencePart>& parts, std::initializer_list<SSentencePart> more)
{
    parts.insert(parts.end(), more.begin(), more.end());
}

// The first line of every fall-back sentence.
std::vector<SSentencePart> RangeLine(const SFallBackForm& form, const SFallBackRangeIds& ids)
{
    // Four shapes follow, from concise or full and lower bound or band. The concise ones name only
    // the percent edits, so the price edits get no place in the layout.
    std::vector<SSentencePart> parts{Run("如果")};
    if (form.concise) {
        if (form.lowerOnly) {
            Linked(parts, form.links, "区间最大涨幅", true, kMaxRiseLink, "≥");
            Append(parts, {Edit(ids.lowPercent), Run("%，")});
        } else if (form.links) {
            Append(parts, {Edit(ids.lowPercent), Run("%≤")});
            Linked(parts, true, "区间最大涨幅", true, kMaxRiseLink, "≤");
            Append(parts, {Edit(ids.highPercent), Run("%")});
        } else {
            // Without links nothing has to be split off, so the words between the two edits form a
            // single plain run.
            Append(parts, {Edit(ids.lowPercent), Run("%≤区间最大涨幅≤"), Edit(ids.highPercent), Run("%")});
        }
        return parts;
    }
    if (form.lowerOnly) {
        Linked(parts, form.links, "区间最高价", false, kRangeHighLink, "≥");
        Append(parts, {Edit(ids.lowPrice), Run("元(即，")});
        Linked(parts, form.links, "区间最大涨幅", false, kMaxRiseLink, "≥");
        Append(parts, {Edit(ids.lowPercent), Run("%)")});
        return parts;
    }
    parts.push_back(Edit(ids.lowPrice));
    // The unit and the first sign travel inside the word, which keeps the link directly behind the
    // name it defines.
    Linked(parts, form.links, "元≤区间最高价", false, kRangeHighLink, "≤");
    Append(parts, {Edit(ids.highPrice), Run("元(即，"), Edit(ids.lowPercent)});
    Linked(parts, form.links, "%≤区间最大涨幅", false, kMaxRiseLink, "≤");
    Append(parts, {Edit(ids.highPercent), Run("%)")});
    return parts;
}

// Takes the part by value, so any run or edit can be made the start of a line.
SSentencePart NewLine(SSentencePart part)
{
    part.newLine = true;
    return part;
}

constexpr const char* kTouchTail = "则以当前行情价格作为触碰价格，并以前述止盈报价方式设置立即止盈。";
// Begins with the percent sign, so it has to follow a percent edit directly.
constexpr const char* kConciseTail = "%时，触发本条件，按止盈报价方式执行。";

}  // namespace

SSentenceFrame ConditionSentenceFrame(const QRect& checkBox, int dpi)
{
    return {ScaleByDpi(kSentenceLeft, dpi), checkBox.top(), checkBox.height(), ScaleByDpi(kLineGap, dpi),
            ScaleByDpi(kRunGap, dpi)};
}

// Places the parts from left to right and starts a new line only where a part asks for it. There
// is no wrapping by width, so a sentence too long for its panel needs its break in the word list.
// With left at 115, a run 40 wide and a gap of 3, the next part starts at 158.
SSentenceLayout LayoutSentence(std::span<const SSentencePart> parts, const SSentenceFrame& frame,
                               const SentenceTextWidth& width, const SentenceEditSize& editSize)
{
    SSentenceLayout layout;
    int x = frame.left;
    int top = frame.top;
    int floor = 0;  // the lowest edge the line before reached
    for (const SSentencePart& part : parts) {
        // Handled before the part is placed, because the flagged part itself opens the new line.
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
        // Weight is part of the measurement, since bold text usually runs wider and the next part
        // starts where this one ends.
        const int w = width(part.text, part.bold);
        layout.runs.push_back({part.text, part.bold, part.colour, QRect(x, top, w, frame.lineHeight), part.link});
        x += w + frame.runGap;
    }
    return layout;
}

QString SentenceLinkTip(int link)
{
    switch (link) {
    case kRangeHighLink:
        return QString::fromUtf8(
            "区间最高价：\r\n--日线：'基准区间最高价' 、 '当日开盘价'之间的较大值\r\n--两小时、60分钟、30分钟："
            "'基准区间最高价' 、 '当日开盘价'、'日内最高价（不含卖\r\n出时本根k线）'之间的较大值\r\n"
            "注：本条件单中的所有'区间最高价'含义相同。\r\n");
    case kMaxRiseLink:
        return QString::fromUtf8(
            "区间最大涨幅：是'区间最高价'相对于'买入成本'的涨幅。\r\n注：本条件单中的所有'最大涨幅'"
            "含义相同。\r\n");
    default: return {};
    }
}

std::vector<SSentencePart> StopLossSentence(bool concise, int priceId, int percentId)
{
    // The concise form leaves priceId out, so the layout returns no rectangle for that edit.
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
    // Same shape as the stop-loss sentence, with the signs turned round and the take-profit
    // wording.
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
    // The whole && expression is the condition: the concise form keeps sellTypeText even for sell
    // type 0.
    return !concise && sellType == 0 ? QString::fromUtf8("日") : sellTypeText;
}

std::vector<SSentencePart> OvertimeSentence(bool concise, const QString& unit, int periodId, int priceId, int percentId)
{
    // Built by hand because the unit is already a QString, while Run converts UTF-8 bytes.
    SSentencePart unitRun{unit, 0, false, kSentenceRed, false};
    if (concise)
        return {Run("持股周期", true),
                Run("≥"),
                Edit(periodId),
                Run("个("),
                unitRun,
                Run(")大盘K线"),
                Run("且", false, kSentenceBlue),
                Run("涨幅"),
                Run("(相对于买入成本)≤"),
                Edit(percentId),
                Run("%，则触发本条件，按止盈报价方式执行。")};
    return {Run("买入后计算，持股周期(不含卖出时本根大盘K线)≥"),
            Edit(periodId),
            Run("个("),
            unitRun,
            Run(")大盘K线"),
            Run("且", false, kSentenceBlue),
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
    // Both openings end in a comma and name the percent edits; only the full one also places the
    // two price edits.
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
    // Shared by both forms, since the time limit and the scope choice read the same in each. The
    // two scope ids stand side by side with no text between them.
    const SSentencePart tail[] = {
        Run("则"),          Edit(ids.hour),          Run(":"),
        Edit(ids.minute),   Run("前，不提交到柜台"), NextLine("限制提交条件生效范围："),
        Edit(ids.scopeAll), Edit(ids.scopeSome),     Run("在下方红色复选框中勾选限制提交的条件", false, kSentenceRed)};
    parts.insert(parts.end(), std::begin(tail), std::end(tail));
    return parts;
}

std::vector<SSentencePart> FallBack1Sentence(const SFallBackForm& form, const SFallBackRangeIds& range, int ratio,
                                             int floorPrice, int rise, int calculator, bool joinTail)
{
    std::vector<SSentencePart> parts = RangeLine(form, range);
    if (form.concise) {
        // Relies on RangeLine ending with the run behind its last percent edit. That run is "%"
        // for a band and "%，" for a lower bound alone; overwriting it gives the comma in both
        // cases.
        parts.back().text = QString::fromUtf8("%，");
        Append(parts, {And(), Run("回落幅度", true), Run("(相对于区间最大涨幅)≥"), Edit(ratio), Run("%"),
                       NewLine(And()), Run("区间涨幅", true), Run("(相对于买入成本)"), Run("≥"), Edit(rise),
                       Run(kConciseTail), Edit(calculator)});
        return parts;
    }
    // The ratio is measured against the range's gain, not its price: with a cost of 10, a range
    // high of 20 and a price of 18 it is 2 / 10, or 20 percent.
    Append(parts,
           {NewLine(And()), Run("(区间最高价-当前行情价格)/(区间最高价-买入成本)≥"), Edit(ratio), Run("%"), And(),
            Run("当前行情价格≥"), Edit(floorPrice), Run("元(即，相对于买入成本，"), NextLine("区间涨幅≥"), Edit(rise)});
    // The words are the same either way; two runs only add one part gap between them.
    if (joinTail)
        parts.push_back(Run("%)时，则以当前行情价格作为触碰价格，并以前述止盈报价方式设置立即止盈。"));
    else
        Append(parts, {Run("%)时，则以当前行情价格"), Run("作为触碰价格，并以前述止盈报价方式设置立即止盈。")});
    // The calculator is passed on as an edit id, so it lands right behind the closing text.
    parts.push_back(Edit(calculator));
    return parts;
}

std::vector<SSentencePart> FallBack2Sentence(const SFallBackForm& form, const SFallBackRangeIds& range, int lowPrice,
                                             int highPrice, int lowRise, int highRise, int calculator)
{
    std::vector<SSentencePart> parts = RangeLine(form, range);
    if (form.concise) {
        // The price ids go unused here, as the concise band is given in percent only.
        Append(parts, {NewLine(And()), Edit(lowRise), Run("%≤"), Run("区间涨幅", true), Run("(相对于买入成本)"),
                       Run("≤"), Edit(highRise), Run(kConciseTail), Edit(calculator)});
        return parts;
    }
    // The full form takes three lines: the range, the price band and the closing text with the
    // calculator behind it.
    Append(parts,
           {NewLine(And()), Edit(lowPrice), Run("元≤当前行情价格≤"), Edit(highPrice), Run("元(即，相对于买入成本，"),
            Edit(lowRise), Run("%≤区间涨幅≤"), Edit(highRise), Run("%)时，"), NextLine(kTouchTail), Edit(calculator)});
    return parts;
}

std::vector<SSentencePart> FallBack3Sentence(const SFallBackForm& form, const SFallBackRangeIds& range, int fall,
                                             int floorPrice, int rise, int calculator)
{
    std::vector<SSentencePart> parts = RangeLine(form, range);
    if (form.concise) {
        // Here the calculator opens a line of its own, unlike in the concise forms of the other
        // two fall-back sentences.
        Append(parts, {NewLine(And()), Run("跌幅", true), Run("(相对于区间最高价)≥"), Edit(fall), Run("%"), And(),
                       Run("区间涨幅", true), Run("(相对于买入成本)"), Run("≥"), Edit(rise), Run(kConciseTail),
                       NewLine(Edit(calculator))});
        return parts;
    }
    // The fall is measured against the range high itself: a high of 20 and a price of 18 make 10
    // percent, whatever the cost.
    Append(parts, {NewLine(And()), Run("(1-当前行情价格/区间最高价)≥"), Edit(fall), Run("%"), And(),
                   Run("当前行情价格≥"), Edit(floorPrice), Run("元(即，相对于买入成本，区间涨幅≥"), Edit(rise),
                   Run("%)时，"), NextLine(kTouchTail), Edit(calculator)});
    return parts;
}
