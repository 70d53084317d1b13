/*
 * Appends two push buttons as one row to a dialog's layout and registers them with the dialog
 * under the two standard ids.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellDialogButtons.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QHBoxLayout>
#include <QPushButton>

void AddOkCancelRow(CWidgetWnd& dialog, QBoxLayout* layout, const char* okText, const char* cancelText, bool centred)
{
    QWidget* widget = dialog.GetWidget();
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromUtf8(okText), widget);
    auto* cancel = new QPushButton(QString::fromUtf8(cancelText), widget);
    // This stretch pushes the buttons right; the equal one added when centred halves the spare
    // width.
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    if (centred)
        row->addStretch(1);
    layout->addLayout(row);
    dialog.AddControl(IDOK, ok);
    dialog.AddControl(IDCANCEL, cancel);
}
