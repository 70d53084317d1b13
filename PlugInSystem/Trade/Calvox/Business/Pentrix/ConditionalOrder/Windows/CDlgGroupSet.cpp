/*
 * Builds the settings dialog by hand in Qt, checks the entries and hands them to
 * CRichesManagerSetting. RunGroupSettings drives it: DoModal runs OnInitDialog, which loads the
 * stored values into the controls, and OnOK closes the dialog only once the entries pass. The
 * resubmit count and the bound style are tracked in members as the user changes them, while the
 * buy restriction is read from its controls in OnOK. The caller takes all results from members
 * after the dialog has closed, so a cancelled dialog changes no setting.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Just above zero, so that a percent of 0 is refused while 0.01, the smallest step of a field with
// two decimals, passes. The upper bound itself is allowed.
constexpr float kMinPercent = 0.00001f;
constexpr float kMaxPercent = 100.0f;
constexpr int kMaxCount = 20;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QLabel* Label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

std::string RiskNotice(int count)
{
    char text[160];
    std::snprintf(text, sizeof text, "风险提示：如出现网络异常等极端情况，可能会重复下%d次条件单。", count);
    return text;
}

}  // namespace

// Handles one defect per call and relies on OnCountChanged to call again until nothing is left to
// remove. "ab1" is first cut to "ab", then becomes "b", then empty; "1a" becomes "1" in one step.
// Only ASCII 0 to 9 count as digits, and kept is written only when the result is true. Empty text
// passes unchanged.
bool FilterResubmitCountText(const QString& text, QString& kept)
{
    if (text.size() >= 3) {
        kept = text.left(2);
        return true;
    }
    const auto bad = std::ranges::find_if(text, [](QChar c) { return c < u'0' || c > u'9'; });
    if (bad == text.end())
        return false;
    kept = text;
    kept.remove(static_cast<qsizetype>(bad - text.begin()), 1);
    return true;
}

CDlgGroupSet::CDlgGroupSet(CWnd* parent, CRichesManagerSetting& settings) : CDialog(parent), m_settings(settings) {}

// Either pointer may be null when the caller wants just the other value. Reads the members that
// OnOK filled, not the controls, so it gives the accepted values after DoModal has returned.
void CDlgGroupSet::GetRestriction(char* on, float* percent) const
{
    if (on != nullptr)
        *on = m_restriction ? 1 : 0;
    if (percent != nullptr)
        *percent = m_percent;
}

bool CDlgGroupSet::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(Utf8("条件单设置"));
    widget->setFont(DialogTemplateFont(PluginDpi()));

    auto* server = new QGroupBox(Utf8("服务器设置"), widget);
    m_countEdit = new QLineEdit(server);
    m_countEdit->setMaximumWidth(m_countEdit->fontMetrics().horizontalAdvance(QString("0000")));
    m_riskNotice = new QLabel(server);
    auto* lastChange = new QLabel(server);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(Label("网络拥堵时，允许服务器重复提交", server));
    countRow->addWidget(m_countEdit);
    countRow->addWidget(Label("次条件单。", server));
    countRow->addStretch();
    auto* serverLayout = new QVBoxLayout(server);
    serverLayout->addLayout(countRow);
    serverLayout->addWidget(m_riskNotice);
    serverLayout->addWidget(lastChange);

    auto* buy = new QGroupBox(Utf8("买入单设置"), widget);
    m_restrictionBox = new QCheckBox(Utf8("限制提交条件：当日涨幅≤-"), buy);
    m_percentEdit = new CPriceEdit(buy);
    // Six characters are just enough for the largest accepted entry written with both decimals,
    // "100.00".
    m_percentEdit->SetMaxChars(6);
    m_percentEdit->SetDecimals(2);
    m_percentEdit->SetAllowMinus(false);
    m_percentEdit->setMaximumWidth(m_percentEdit->fontMetrics().horizontalAdvance(QString("00000000")));
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(m_restrictionBox);
    percentRow->addWidget(m_percentEdit);
    percentRow->addWidget(Label("%时，委托状态为“等待执行”", buy));
    percentRow->addStretch();
    auto* buyLayout = new QVBoxLayout(buy);
    buyLayout->addLayout(percentRow);
    buyLayout->addWidget(Label("的股票暂不向柜台提交委托，“执行中”的股票不受影响。", buy));

    auto* sell = new QGroupBox(Utf8("卖出单设置"), widget);
    // Both buttons share the parent sell, which is what makes Qt treat them as one exclusive pair.
    m_boundBoth = new QRadioButton(Utf8("可设置上下界"), sell);
    m_boundLower = new QRadioButton(Utf8("仅设置下界"), sell);
    auto* sellLayout = new QGridLayout(sell);
    sellLayout->addWidget(Label("“回落类卖出条件”中“区间最大涨幅”及“区间最高价”可设置的样式：", sell), 0, 0, 1, 3);
    sellLayout->addWidget(m_boundBoth, 1, 0);
    sellLayout->addWidget(m_boundLower, 1, 1);
    sellLayout->setColumnStretch(2, 1);

    // The scope notice stands out in the plug-in's own font and red. Texts, check boxes and
    // radio buttons paint no background of their own: the dialog shows through them.
    auto* scope = Label("以下设置适用于所有未提交条件单。", widget);
    scope->setFont(MakePluginFont(PluginDpi()));
    QPalette red = scope->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    scope->setPalette(red);
    auto* ok = new QPushButton(Utf8("确定"), widget);
    auto* cancel = new QPushButton(Utf8("取消"), widget);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(scope);
    layout->addWidget(server);
    layout->addWidget(buy);
    layout->addWidget(sell);
    layout->addLayout(buttons);

    AddControl(kCountId, m_countEdit);
    AddControl(kRiskNoticeId, m_riskNotice);
    AddControl(kLastChangeId, lastChange);
    AddControl(kRestrictionId, m_restrictionBox);
    AddControl(kPercentId, m_percentEdit);
    AddControl(kBoundBothId, m_boundBoth);
    AddControl(kBoundLowerId, m_boundLower);
    AddControl(kScopeNoticeId, scope);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    BYTE on = 0;
    float percent = 0.0f;
    m_settings.GetSubmitRestriction(on, percent);
    m_restrictionBox->setChecked(on != 0);
    m_percentEdit->SetValue(percent, FALSE);
    // Connected before the stored count is set, so that this first setText already runs
    // OnCountChanged and fills m_count and the risk notice. With the order reversed, m_count would
    // keep its initial 5 and the notice would stay blank until the user typed.
    QObject::connect(m_countEdit, &QLineEdit::textChanged, widget, [this] { OnCountChanged(); });
    m_countEdit->setText(QString::number(m_settings.GetResubmitCount()));
    DWORD date = 0, time = 0;
    // Both values are packed decimals: date 20240315 splits into 2024, 3 and 15, and time 93005
    // into 9, 30 and 5, shown as 2024/03/15 09:30:05.
    m_settings.GetResubmitTime(date, time);
    char changed[96];
    std::snprintf(changed, sizeof changed, "最近一次设置时间：%d/%02d/%02d %02d:%02d:%02d",
                  static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100),
                  static_cast<int>(time / 10000), static_cast<int>(time / 100 % 100), static_cast<int>(time % 100));
    lastChange->setText(QString::fromUtf8(changed));
    // Byte 4 of the sell defaults holds the bound style: 0 offers both bounds, and any other value
    // is treated as 1, lower bound only.
    m_boundStyle = m_settings.GetSellDefaults()[4] == 0 ? 0 : 1;
    (m_boundStyle == 0 ? m_boundBoth : m_boundLower)->setChecked(true);
    // clicked fires for the user's choice but not for setChecked, so m_boundStyle has to be set
    // from the settings above and not through these handlers.
    QObject::connect(m_boundBoth, &QRadioButton::clicked, widget, [this] { m_boundStyle = 0; });
    QObject::connect(m_boundLower, &QRadioButton::clicked, widget, [this] { m_boundStyle = 1; });

    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

// When the text needs filtering, the nested call made by setText brings m_count and the notice up
// to date, so this call returns without touching them. The recursion ends because each pass
// shortens the text. An empty field gives a count of 0, since toInt returns 0 for it.
void CDlgGroupSet::OnCountChanged()
{
    const QString text = m_countEdit->text();
    QString kept;
    if (FilterResubmitCountText(text, kept)) {
        // Setting the text comes back here, which filters what is left.
        m_countEdit->setText(kept);
        // After a cut the two kept digits are selected, so the next key replaces them: typing 3
        // after "12" leaves "12" selected, and a following 7 gives "7".
        if (text.size() >= 3)
            m_countEdit->setSelection(0, static_cast<int>(kept.size()));
        return;
    }
    m_count = text.toInt();
    m_riskNotice->setText(QString::fromUtf8(RiskNotice(m_count)));
}

// Returning before CDialog::OnOK keeps the dialog open with the entries as typed, so the user can
// correct them. The percent is read and range-checked only while the restriction is ticked.
void CDlgGroupSet::OnOK()
{
    m_restriction = m_restrictionBox->isChecked();
    if (m_restriction) {
        m_percent = static_cast<float>(m_percentEdit->GetValue());
        if (m_percent < kMinPercent || m_percent > kMaxPercent) {
            (void)plat::MessageBox(GetSafeHwnd(), "“涨幅”的取值范围在 0 ~ 100 之间！", "提示", MB_OK);
            return;
        }
    }
    // The field lets two digits through, so 21 to 99 can be typed and are refused here. No lower
    // check is needed, because the filter removes a minus sign and the count cannot fall below 0.
    if (m_count > kMaxCount) {
        (void)plat::MessageBox(GetSafeHwnd(), "允许的重复提交次数只能取0~20之间的数值。", "提示", MB_OK);
        return;
    }
    CDialog::OnOK();
}

// The dialog itself writes nothing to the settings; they are stored here, and only after IDOK.
void RunGroupSettings(CWnd* parent, CRichesManagerSetting& settings)
{
    CDlgGroupSet dialog(parent, settings);
    if (dialog.DoModal() != IDOK)
        return;
    char on = 0;
    float percent = 0;
    dialog.GetRestriction(&on, &percent);
    settings.SetSubmitRestriction(static_cast<BYTE>(on), percent);
    settings.SetResubmitCount(dialog.Count());
    // The sell defaults are stored as one block, of which this dialog edits a single byte. Copying
    // the current block first carries the other bytes over unchanged; starting from the zeroed
    // array alone would reset them.
    const std::span<const BYTE, kSellDefaultsSize> current = settings.GetSellDefaults();
    std::array<BYTE, kSellDefaultsSize> defaults{};
    std::ranges::copy(current, defaults.begin());
    defaults[4] = static_cast<BYTE>(dialog.BoundStyle());
    settings.SetSellDefaults(&defaults);
}
