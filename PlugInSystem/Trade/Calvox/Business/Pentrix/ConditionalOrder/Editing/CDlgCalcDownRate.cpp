/*
 * Turns the sell editor's reference figures and the panel's clause checks into lines of text, then
 * lays them out in a small window with one button. OnInitDialog reads the figures from the editor,
 * CalcDownRateLines pairs them with the checks, and the loop makes a row of labels from each line.
 * The figures are read once, so the window does not follow later changes in the editor.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgCalcDownRate.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/IDownPolicyCheck.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Utility/PluginGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;
constexpr int kRowGap = 10;
constexpr int kVerdictGap = 15;

std::string Percent(double value)
{
    return FormatText("%.2f%%", value);
}

}  // namespace

// Types 3 and 6 add the fall from the rise, type 5 the fall from the range's high; other types get
// just the two rise clauses. With type 3 and checks 1, 0, 1 the second clause shows as unmet and
// so does the whole condition.
std::vector<SCalcLine> CalcDownRateLines(const SCalcValues& values, IDownPolicyCheck& check)
{
    const int type = check.GetPolicyType();
    const bool complete = check.HasCompleteInput() != 0;
    bool allMet = true;
    // Besides giving the text, it folds the result into allMet. With incomplete input the check
    // still runs as the argument, but its result is dropped and allMet stays true.
    const auto verdict = [&](int met) -> std::string {
        if (!complete)
            return {};
        allMet = allMet && met != 0;
        return met != 0 ? "（已符合√）" : "（未符合×）";
    };
    std::vector<SCalcLine> lines;
    lines.push_back({"卖出类型：" + values.sellTypeText + (values.sellType != 0 ? "线" : ""), {}, {}, false});
    lines.push_back({"根据您填写的买入成本以及基准区间最高价计算得出的：", {}, {}, false});
    lines.push_back({"区间最大涨幅：", Percent(values.maxRangeRise), verdict(check.CheckRange1()), false});
    if (type == 3 || type == 6)
        lines.push_back({"当前行情回落幅度：", Percent(values.fallbackFromRise), verdict(check.CheckRange2()), false});
    else if (type == 5)
        lines.push_back(
            {"当前跌幅(相对于区间最高价)：", Percent(values.fallFromHigh), verdict(check.CheckRange4()), false});
    lines.push_back(
        {"区间涨幅（相对于买入成本）：", Percent(values.riseOverCost), verdict(check.CheckRange3()), false});
    // Must come after the last verdict call, since allMet is final only then; complete is tested
    // first because allMet means nothing without full input.
    const std::string closing =
        complete ? std::string(allMet ? "当前符合" : "当前不符合") + std::string(GetSellPolicyTypeName(type)) + "条件"
                 : "请填写相关数值后再查看本界面";
    lines.push_back({closing, {}, {}, true});
    return lines;
}

// Both references are kept for OnInitDialog, so the editor and the panel must outlive this window.
CDlgCalcDownRate::CDlgCalcDownRate(CDlgSellPolicy& editor, IDownPolicyCheck& check, CWnd* parent)
    : CDialog(parent), m_editor(editor), m_check(check)
{
}

bool CDlgCalcDownRate::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QString::fromUtf8("提示"));
    SCalcValues values;
    // One call fills two fields: the type as its result, the text through the pointer.
    values.sellType = m_editor.GetSellType(&values.sellTypeText);
    values.maxRangeRise = m_editor.GetMaxRangeRise();
    values.fallbackFromRise = m_editor.GetFallbackFromRise();
    values.fallFromHigh = m_editor.GetFallFromHigh();
    values.riseOverCost = m_editor.GetRiseOverCost();
    auto* layout = new QVBoxLayout(widget);
    const int margin = ScaleByDpi(kMargin, dpi);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ScaleByDpi(kRowGap, dpi));
    for (const SCalcLine& line : CalcDownRateLines(values, m_check)) {
        auto* row = new QHBoxLayout;
        auto* text = new QLabel(QString::fromStdString(line.text), widget);
        if (line.large) {
            QFont large = text->font();
            // A 9 point font becomes 13.5 points.
            large.setPointSizeF(large.pointSizeF() * 1.5);
            large.setBold(true);
            text->setFont(large);
            layout->addSpacing(ScaleByDpi(kVerdictGap, dpi));
            row->addSpacing(2 * margin);
        }
        row->addWidget(text);
        if (!line.value.empty()) {
            auto* value = new QLabel(QString::fromStdString(line.value + line.verdict), widget);
            SetRedText(value);
            row->addWidget(value);
        }
        row->addStretch(1);
        layout->addLayout(row);
    }
    auto* ok = new QPushButton(QString::fromUtf8("知道了"), widget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    AddControl(IDOK, ok);
    // Fitting needs the rows and the button in place, and centring needs the final size, so these
    // two come last in this order.
    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}
