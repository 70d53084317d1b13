/*
 * Builds a two-button question in code and maps its modal result to a market. The buttons carry
 * the ids IDOK and IDCANCEL, so the result alone holds the answer.
 */
#include "Common/Controls/CMarketChooseDlg.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Utility/PluginGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EChosenMarket ChosenMarketOf(int modalResult)
{
    // Every result other than IDOK gives Shanghai, not IDCANCEL alone.
    return modalResult == IDOK ? EChosenMarket::Shenzhen : EChosenMarket::Shanghai;
}

bool CMarketChooseDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("请选择"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    auto* text = new QLabel(QString::fromUtf8("客户端无法判断该股票的市场类型，请选择该股票所属市场："), widget);
    text->setWordWrap(true);
    auto* shenzhen = new QPushButton(QString::fromUtf8("深圳股票"), widget);
    auto* shanghai = new QPushButton(QString::fromUtf8("上海股票"), widget);
    // Enter therefore answers Shenzhen.
    shenzhen->setDefault(true);
    AddControl(IDOK, shenzhen);
    AddControl(IDCANCEL, shanghai);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(shenzhen);
    buttons->addWidget(shanghai);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(text);
    layout->addLayout(buttons);
    FitDialogToContents(widget);
    // Centring comes after the fit, because the position depends on the final size.
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}
