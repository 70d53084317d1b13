#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellDialogButtons.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The dialog's margins, gaps and radio marks at 96 dpi; all scale with the dpi as its font does.
constexpr int kProductMarginAt96 = 11;
constexpr int kProductGapAt96 = 6;
constexpr int kProductMarkAt96 = 14;

}  // namespace

CDlgStkTypeChoose::CDlgStkTypeChoose(CWnd* parent) : CDialog(parent) {}

bool CDlgStkTypeChoose::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QString::fromUtf8("请选择"));
    // The style's marks and spacings are for 96 dpi; the program lays this dialog out at its own.
    const int mark = ScaleByDpi(kProductMarkAt96, dpi);
    widget->setStyleSheet(QStringLiteral("QRadioButton { spacing: %1px; } QRadioButton::indicator { width: %2px; "
                                         "height: %2px; }")
                              .arg(ScaleByDpi(kProductGapAt96, dpi))
                              .arg(mark));
    auto* layout = new QVBoxLayout(widget);
    const int margin = ScaleByDpi(kProductMarginAt96, dpi);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ScaleByDpi(kProductGapAt96, dpi));
    layout->addWidget(new QLabel(QString::fromUtf8("请选择交易品种："), widget));
    auto* radios = new QHBoxLayout;
    radios->setSpacing(ScaleByDpi(2 * kProductGapAt96, dpi));
    const std::pair<int, const char*> choices[] = {{kStockId, "股票"}, {kRepoId, "国债逆回购"}};
    for (int value = 0; value < 2; ++value) {
        auto* radio = new QRadioButton(QString::fromUtf8(choices[value].second), widget);
        radio->setChecked(value == m_value);
        QObject::connect(radio, &QRadioButton::clicked, widget, [this, value] { m_value = value; });
        AddControl(choices[value].first, radio);
        radios->addWidget(radio);
    }
    layout->addLayout(radios);
    AddOkCancelRow(*this, layout, "继续", "取消", false);
    FitDialogToContents(widget);
    // A choice of two has nothing to gain from more room: the box keeps its size, so a window
    // manager frames it without a resize handle or a maximise button.
    widget->setFixedSize(widget->size());
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}
