#include "Common/Controls/CProcessDlg.h"

#include "Common/Controls/DialogUnits.h"
#include "Common/Utility/PluginGlobals.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

SProcessDlgLayout ProcessDlgLayout(int dpi)
{
    const SDialogBaseUnits base = SongDialogBaseUnits(dpi);
    return {MapDialogSize(QSize(227, 46), base), MapDialogRect(QRect(7, 7, 213, 13), base),
            MapDialogRect(QRect(7, 25, 213, 14), base)};
}

CProcessDlg::CProcessDlg(CWnd* parent) : CDialog(parent) {}

CProcessDlg::~CProcessDlg() = default;

bool CProcessDlg::OnInitDialog()
{
    QWidget* form = GetWidget();
    const int dpi = PluginDpi();
    const SProcessDlgLayout layout = ProcessDlgLayout(dpi);
    form->setWindowTitle(QStringLiteral("执行进度"));
    form->setFont(DialogUnitsFont(dpi));
    form->setFixedSize(layout.client);
    auto* text = new QLabel(form);
    text->setGeometry(layout.text);
    AddControl(kTextId, text);
    auto* bar = new QProgressBar(form);
    bar->setGeometry(layout.bar);
    bar->setTextVisible(false);
    AddControl(kProgressId, bar);
    return true;
}

QProgressBar* CProcessDlg::Bar() const
{
    return qobject_cast<QProgressBar*>(GetDlgItem(kProgressId));
}

void CProcessDlg::SetRange(short lower, short upper)
{
    if (QProgressBar* bar = Bar())
        bar->setRange(lower, upper);
}

void CProcessDlg::SetProgress(const char* text, int position)
{
    if (QProgressBar* bar = Bar())
        bar->setValue(position);
    SetDlgItemText(kTextId, text != nullptr ? text : "");
}
