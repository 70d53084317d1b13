/*
 * Builds a text line and a bar when the window is created, then shows the steps a batch reports.
 * SetProgress stores each step and either shows it at once or leaves it to the frame pacer, whose
 * callback reads the same stored step. A range or step given before OnInitDialog or after
 * OnDestroy is dropped.
 */
#include "Common/Controls/CProcessDlg.h"

#include "Common/Controls/CFramePacer.h"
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
    m_bar = new QProgressBar(form);
    m_bar->setGeometry(layout.bar);
    m_bar->setTextVisible(false);
    AddControl(kProgressId, m_bar);
    m_paint = std::make_unique<CFramePacer>(form, [this] { ShowStep(); });
    return true;
}

void CProcessDlg::OnDestroy()
{
    m_bar = nullptr;
    // The pacer's callback uses m_bar without a null check, so the pacer goes together with the
    // bar.
    m_paint.reset();
    CDialog::OnDestroy();
}

void CProcessDlg::SetRange(short lower, short upper)
{
    if (m_bar != nullptr)
        m_bar->setRange(lower, upper);
}

void CProcessDlg::SetProgress(const char* text, int position)
{
    if (m_bar == nullptr)
        return;
    m_text = text != nullptr ? text : "";
    m_position = position;
    // While the pacer holds, only the stored step changes: of steps 3, 4 and 5 arriving then, 5 is
    // shown.
    if (!m_paint->Holds())
        ShowStep();
}

void CProcessDlg::ShowStep()
{
    // The text first: the bar's repaint, which comes at once, then paints both.
    SetDlgItemText(kTextId, m_text.c_str());
    m_bar->setValue(m_position);
}
