#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellDialogButtons.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Utility/PluginGlobals.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgStkTypeChoose::CDlgStkTypeChoose(CWnd* parent) : CDialog(parent) {}

bool CDlgStkTypeChoose::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    widget->setWindowTitle(QString::fromUtf8("请选择"));
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(new QLabel(QString::fromUtf8("请选择交易品种："), widget));
    auto* radios = new QHBoxLayout;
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
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}
