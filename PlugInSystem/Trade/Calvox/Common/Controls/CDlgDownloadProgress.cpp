/*
 * Shows a modeless progress window while data is downloaded and links it to the object that waits
 * for the data. CreateHidden builds it without leaving it on screen; ShowDownloading and
 * HideProgress then switch m_showing, the window and the main window together. Trade events and
 * timer ticks arrive at this window and are passed to m_target, depending on m_owner. The target
 * is a plain pointer that is not owned here, so it has to outlive the window's use of it.
 */
#include "Common/Controls/CDlgDownloadProgress.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/IDownloadProgressOwner.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr const char* kDownloadingText = "正在下载所需数据...";

}  // namespace

CDlgDownloadProgress::CDlgDownloadProgress(CWnd* parent, int owner, IDownloadProgressOwner* target,
                                           MainWindowSwitch mainWindow)
    : CDialog(parent), m_owner(owner), m_target(target), m_mainWindow(mainWindow)
{
}

std::unique_ptr<CDlgDownloadProgress> CDlgDownloadProgress::CreateHidden(int owner, IDownloadProgressOwner* target,
                                                                         MainWindowSwitch mainWindow)
{
    auto window = std::make_unique<CDlgDownloadProgress>(nullptr, owner, target, mainWindow);
    if (!window->Create())
        return nullptr;
    window->ShowWindow(SW_HIDE);
    return window;
}

bool CDlgDownloadProgress::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8("数据获取"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    m_progress = new QProgressBar(widget);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_text = new QLabel(widget);
    // Room for 28 full-width characters (0x4E00 is one), so that the label does not shrink to a
    // short text.
    m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(QString(28, QChar(0x4E00))));
    AddControl(kProgressId, m_progress);
    AddControl(kTextId, m_text);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(m_progress);
    layout->addWidget(m_text);
    FitDialogToContents(widget);
    SetDlgItemText(kTextId, kDownloadingText);
    // Answers reach the waiting object through this window, whichever of them asked.
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM record, LPARAM lParam) -> LRESULT {
        if ((m_owner == kOwnerDataManager || m_owner == kOwnerDataService) && m_target != nullptr)
            (void)m_target->OnTradeEvent(record, lParam);
        return 0;
    });
    // Runs from creation to OnDestroy, whether the window is shown or not.
    SetTimer(kTimeoutTimer, kTimeoutTimerMs);
    return CDialog::OnInitDialog();
}

void CDlgDownloadProgress::SetRange(int low, int high)
{
    if (m_progress == nullptr)
        return;
    // The range travels as two 16-bit halves.
    m_progress->setRange(static_cast<WORD>(low), static_cast<WORD>(high));
    m_progress->setValue(static_cast<WORD>(low));
}

void CDlgDownloadProgress::SetPos(int pos)
{
    // QProgressBar ignores a value outside its range, so SetRange has to come first.
    if (m_progress != nullptr)
        m_progress->setValue(pos);
}

int CDlgDownloadProgress::Pos() const
{
    return m_progress != nullptr ? m_progress->value() : 0;
}

int CDlgDownloadProgress::Maximum() const
{
    return m_progress != nullptr ? m_progress->maximum() : 0;
}

void CDlgDownloadProgress::EnableMainWindow(bool enable) const
{
    if (m_mainWindow != nullptr)
        (void)m_mainWindow(enable);
}

void CDlgDownloadProgress::ShowDownloading()
{
    // Set before ShowWindow, since OnShowWindow takes a show with m_showing false for a stray one
    // and has the window hidden again.
    m_showing = true;
    ShowWindow(SW_SHOW);
    SetText(kDownloadingText);
    EnableMainWindow(false);
}

void CDlgDownloadProgress::HideProgress()
{
    m_showing = false;
    ShowWindow(SW_HIDE);
    SetText("");
    EnableMainWindow(true);
}

void CDlgDownloadProgress::SetText(const char* text)
{
    // Null leaves the old text in place; an empty string clears it.
    if (text != nullptr && IsWindowCreated(this))
        (void)SetDlgItemTextRedraw(this, kTextId, text);
}

std::string CDlgDownloadProgress::Text() const
{
    return IsWindowCreated(this) ? GetDlgItemText(kTextId) : std::string();
}

void CDlgDownloadProgress::OnTimer(UINT_PTR id)
{
    // Only the data service has its timeouts checked; with another owner the tick goes to the base
    // class.
    if (id == kTimeoutTimer && m_owner == kOwnerDataService && m_target != nullptr)
        m_target->CheckTimeout();
    else
        CDialog::OnTimer(id);
}

void CDlgDownloadProgress::OnShowWindow(BOOL show, UINT status)
{
    if (show == FALSE || m_showing) {
        CDialog::OnShowWindow(show, status);
        return;
    }
    // Shown some other way (the host restoring its windows, a stray show of the owner), the
    // window would stand over an enabled main window with nothing waiting behind it. The show
    // is undone once it has finished; by then a download may have claimed the window.
    CallLater([this] {
        // Checked again at this later moment, so that a ShowDownloading in between keeps its
        // window.
        if (!m_showing)
            ShowWindow(SW_HIDE);
    });
}

void CDlgDownloadProgress::OnClose()
{
    // The window is hidden and the main window enabled before the target hears of the cancel; a
    // data manager as owner is not told.
    HideProgress();
    if (m_owner == kOwnerDataService && m_target != nullptr)
        m_target->OnUserCancel();
    EnableMainWindow(true);
}

// Escape and Enter must not end a modeless window that waits on downloads: they hide it as
// closing does.
void CDlgDownloadProgress::OnCancel()
{
    OnClose();
}

// Left empty so that the base class's handling does not run.
void CDlgDownloadProgress::OnOK() {}

void CDlgDownloadProgress::OnDestroy()
{
    // The timer goes first, so that no new ticks are set off for the target during teardown.
    KillTimer(kTimeoutTimer);
    SetText("正在退出...");
    SetText("退出完成。");
    // A download may still be showing at this point, and the main window would otherwise stay
    // disabled.
    EnableMainWindow(true);
    // Cleared so that SetRange, SetPos, Pos and Maximum find null instead of widgets that go with
    // the window.
    m_progress = nullptr;
    m_text = nullptr;
    CDialog::OnDestroy();
}
