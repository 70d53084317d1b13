/*
 * Builds the notice's only label in a padded vertical layout when the dialog opens, and registers
 * that label under kTextId.
 */
#include "Business/Sablet/QueryList/CInfoShowDlg.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

bool CInfoShowDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QStringLiteral("温馨提示"));
    auto* text = new QLabel(QStringLiteral("正在下载数据，请稍后..."));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(text);
    AddControl(kTextId, text);
    return true;
}
