/*
 * Runs the modal dialog for the protective limit prices, where each row uses either the limit-down
 * price or the latest price lowered by a percent. OnInitDialog reads the settings of the group's
 * first item and builds the rows; OnOK writes all rows back together, and nothing reaches the
 * group before that. In between, a row's latest flag is the shared state: OnKindChange sets it,
 * ShowRowPercent shows or hides the percent by it, and OnOK stores the kind from it. One row index
 * addresses the label, the control ids, the widgets and the stored setting alike.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CPriceProtectSetting.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Utility/PluginGlobals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order is the row index: 0 and 1 are stop-loss, 2 and 3 take-profit. Reordering the labels
// alone would put them beside other rows' settings.
constexpr const char* kRowLabels[kProtectRowCount] = {
    "止损： 五档即成转限价    保护限价：",
    "       撤单重挂          保护限价：",
    "止盈： 五档即成转限价    保护限价：",
    "       撤单重挂          保护限价：",
};
constexpr double kMaxPercent = 99.99;
constexpr double kFreshPercent = 1.0;
constexpr int kLeftMargin = 25;
constexpr int kTopMargin = 30;
constexpr int kGapBeforeTakeProfit = 40;

QLabel* Label(const char* text, QWidget* parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

CPriceProtectSetting::CPriceProtectSetting(SPolicyGroup* group, bool editable, CWnd* parent)
    : CDialog(parent), m_group(group), m_editable(editable)
{
}

bool CPriceProtectSetting::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setWindowTitle(QString::fromUtf8("保护限价设置"));
    widget->setFont(DialogTemplateFont(dpi));

    // Without a valid group or item the rows open as limit-down, with 1 % waiting in the hidden
    // edit.
    const STradeSignalItem* item = IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr;
    std::array<SProtectSetting, kProtectRowCount> stored{};
    if (item != nullptr)
        stored = ReadProtectSettings(*item);

    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(ScaleByDpi(kLeftMargin, dpi), ScaleByDpi(kTopMargin, dpi), ScaleByDpi(kLeftMargin, dpi),
                               ScaleByDpi(10, dpi));
    layout->setSpacing(dpi / 6);
    for (int i = 0; i < kProtectRowCount; ++i) {
        SRow& row = m_rows[static_cast<std::size_t>(i)];
        row.kind = new QComboBox(widget);
        // The order of the two entries matters: the initial selection is made by position, 0 for
        // limit-down and 1 for the latest price, while OnKindChange reads the attached kind.
        row.kind->addItem(QString::fromUtf8("跌停价"), int{protect_kind::kLimitDown});
        row.kind->addItem(QString::fromUtf8("最新价"), int{protect_kind::kLatestLess});
        row.lower = Label("下浮：", widget);
        row.percent = new CPriceEdit(widget);
        row.percent->SetAllowMinus(false);
        row.percent->SetDecimals(2);
        // Five characters are just enough for the largest value, 99.99.
        row.percent->SetMaxChars(5);
        row.percent->setFixedWidth(row.percent->fontMetrics().horizontalAdvance(QString("000.000")));
        row.spin = new COrderSpin(widget);
        // The row index is captured by value because the handler runs long after the loop has
        // ended.
        row.spin->SetStepHandler([this, i](int direction) { StepRow(i, direction); });
        row.unit = Label("%", widget);
        auto* line = new QHBoxLayout;
        line->addWidget(Label(kRowLabels[i], widget));
        line->addWidget(row.kind);
        line->addWidget(row.lower);
        line->addWidget(row.percent);
        line->addWidget(row.spin);
        line->addWidget(row.unit);
        line->addStretch();
        if (i == 2)
            layout->addSpacing(ScaleByDpi(kGapBeforeTakeProfit, dpi));
        layout->addLayout(line);
        AddControl(kComboIds[static_cast<std::size_t>(i)], row.kind);
        row.percent->SubclassDlgItem(kEditIds[static_cast<std::size_t>(i)], this);
        AddControl(kSpinIds[static_cast<std::size_t>(i)], row.spin);

        const SProtectSetting& setting = stored[static_cast<std::size_t>(i)];
        row.latest = item != nullptr && setting.kind == protect_kind::kLatestLess;
        row.kind->setCurrentIndex(row.latest ? 1 : 0);
        // The item stores a fraction and the edit shows a percent: 0.025 appears as 2.50. OnOK
        // converts back.
        row.percent->SetValue(item != nullptr ? static_cast<double>(setting.ratio) * 100.0 : kFreshPercent, FALSE);
        row.percent->SetMaxValue(kMaxPercent);
        ShowRowPercent(i);
        // Connected after the initial index is set, so filling the row does not run OnKindChange.
        QObject::connect(row.kind, &QComboBox::currentIndexChanged, widget, [this, i] { OnKindChange(i); });
    }

    layout->addSpacing(ScaleByDpi(10, dpi));
    for (const char* tip : {"提示： 若设置最新价下浮，保护限价取设置的价格与跌停价的孰高值。",
                            "       若最新价下浮后仍大于买一价，则会产生废单。"}) {
        QLabel* line = Label(tip, widget);
        QPalette red = line->palette();
        red.setColor(QPalette::WindowText, QColor(255, 0, 0));
        line->setPalette(red);
        layout->addWidget(line);
    }
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    // A read-only dialog still shows the settings, but the cancel button is the one left enabled.
    if (!m_editable) {
        for (SRow& row : m_rows) {
            row.kind->setEnabled(false);
            row.percent->setEnabled(false);
            row.spin->setEnabled(false);
        }
        ok->setEnabled(false);
    }
    // The fit comes after the rows have hidden their unused parts, and the centring after the fit,
    // since it depends on the final size.
    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

void CPriceProtectSetting::ShowRowPercent(int row)
{
    SRow& r = m_rows[static_cast<std::size_t>(row)];
    for (QWidget* part : {static_cast<QWidget*>(r.lower), static_cast<QWidget*>(r.percent),
                          static_cast<QWidget*>(r.spin), static_cast<QWidget*>(r.unit)})
        part->setVisible(r.latest);
}

void CPriceProtectSetting::OnKindChange(int row)
{
    SRow& r = m_rows[static_cast<std::size_t>(row)];
    // The new kind is compared with r.latest before that is updated, so the percent is reset on a
    // real switch and not when the same kind is reported again. A row at 2.50 set to limit-down
    // keeps 2.50 out of sight; going back to the latest price shows 1.00.
    const bool latest = r.kind->currentData().toInt() == protect_kind::kLatestLess;
    // Each switch to the latest price starts again from 1 %.
    if (latest && !r.latest)
        r.percent->SetValue(kFreshPercent, FALSE);
    r.latest = latest;
    ShowRowPercent(row);
    GetWidget()->update();
}

void CPriceProtectSetting::StepRow(int row, int direction)
{
    if (row < 0 || row >= kProtectRowCount)
        return;
    CPriceEdit* edit = m_rows[static_cast<std::size_t>(row)].percent;
    // One step moves the percent by 0.01 and keeps two decimals, so a step up from 1.00 gives
    // 1.01.
    edit->setText(QString::fromStdString(
        entry_routines::StepSpinValue(edit->text().toStdString(), 0.01, direction, 2, "%.2f", std::nullopt)));
}

void CPriceProtectSetting::OnOK()
{
    // The group is checked afresh because it may have become invalid while the dialog was open;
    // the dialog then closes without writing.
    if (STradeSignalItem* item = IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr) {
        std::array<SProtectSetting, kProtectRowCount> rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SRow& row = m_rows[i];
            // A hidden percent keeps its last value, as the stored ratio of a limit-down row.
            rows[i] = {row.latest ? protect_kind::kLatestLess : protect_kind::kLimitDown,
                       ProtectRatioOfPercent(row.percent->GetValue())};
        }
        WriteProtectSettings(*item, rows);
    }
    CDialog::OnOK();
}
