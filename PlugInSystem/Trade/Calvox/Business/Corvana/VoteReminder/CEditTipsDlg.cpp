/*
 * Shows the list of meetings still to be voted on and, on OK, opens the voting window. The
 * reminder flags are loaded at construction, consulted and updated in memory by ShouldPrompt, and
 * written back in OnDestroy. SetTipRecords must come before the window is made, since OnInitDialog
 * copies the text into the control once.
 */
#include "Business/Corvana/VoteReminder/CEditTipsDlg.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace {

// Room for the title line and a handful of meetings at 96 dpi.
constexpr int kWidth96 = 460;
constexpr int kHeight96 = 260;

}  // namespace

CEditTipsDlg::CEditTipsDlg(std::string tipsPath, int serverDate, ITradeBusiWndManager* manager, CWnd* parent, int dpi)
    : CDialog(parent), m_tipsPath(std::move(tipsPath)), m_serverDate(serverDate), m_manager(manager),
      m_dpi(dpi > 0 ? dpi : 96)
{
    m_prompts.Load(m_tipsPath, m_serverDate);
}

CEditTipsDlg::~CEditTipsDlg() = default;

bool CEditTipsDlg::ShouldPrompt(const std::string& account, int time)
{
    m_account = account;
    return m_prompts.ShouldPrompt(account, time);
}

void CEditTipsDlg::SetTipRecords(const std::vector<SVoteTipRecord>& records)
{
    // The first record is the title, so a single record means no meetings and leaves the text
    // unchanged.
    if (records.size() > 1)
        m_text = FormatVoteTipList(records);
}

bool CEditTipsDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("网络投票提醒"));
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    // Set before the tab stops below, which are measured with this font.
    widget->setFont(DialogTemplateFont(m_dpi));
    m_textEdit = new QTextEdit(widget);
    m_textEdit->setReadOnly(true);
    // Each meeting keeps to its own line; a long one scrolls sideways.
    m_textEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A tab stop is four spaces wide in the dialog's font.
    m_textEdit->setTabStopDistance(QFontMetricsF(widget->font()).horizontalAdvance(QChar(' ')) * 4);
    // The lines end in CR LF; the control wants plain line feeds.
    m_textEdit->setPlainText(QString::fromStdString(m_text).remove(QChar('\r')));
    auto* ok = new QPushButton(QString::fromUtf8("前往投票"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);
    AddControl(kTextId, m_textEdit);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* column = new QVBoxLayout(widget);
    column->addWidget(m_textEdit);
    column->addLayout(buttons);
    // Sized before it is centred, as the position depends on the size: 460 × 260 becomes 690 × 390
    // at 144 dpi.
    widget->resize(ScaleByDpi(kWidth96, m_dpi), ScaleByDpi(kHeight96, m_dpi));
    CentreDialog(widget, GetOwner() != nullptr ? CWidgetWnd::WidgetOf(GetOwner()) : nullptr);
    return true;
}

void CEditTipsDlg::OnOK()
{
    // The result is ignored: the dialog closes even when the voting window could not be opened.
    if (m_manager != nullptr)
        (void)m_manager->OpenBusinessFunction(kVotingPath, 0);
    CDialog::OnOK();
    // Told last, after the base class has ended the dialog. The handler CVoteReminder sets only
    // queues the destruction, so this object outlives the call.
    if (m_ended)
        m_ended();
}

void CEditTipsDlg::OnCancel()
{
    CDialog::OnCancel();
    if (m_ended)
        m_ended();
}

void CEditTipsDlg::OnDestroy()
{
    (void)m_prompts.Save(m_tipsPath, m_serverDate);
    // Cleared only after the save above, which needs the recorded prompts.
    m_prompts.Clear();
    // The edit is a child of the dialog's widget and goes with it, so the pointer must not outlive
    // the window.
    m_textEdit = nullptr;
    CDialog::OnDestroy();
}
