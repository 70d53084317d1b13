#include "Host/COstrelApp.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Host/CAppIcon.h"
#include "Host/CCrashReporter.h"
#include "Host/CEndRequests.h"
#include "Host/CMainFrame.h"
#include "Host/CWindowPlacementProfile.h"
#include "Host/CreatedFrameSize.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/DialogPlacement.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>

#include <utility>

namespace {

// Off every screen while the login runs: the frame exists (plug-ins and the login dialog
// hang on it) but is not seen until the login succeeded.
constexpr int kOffScreen = -10000;
// The pace of the steps that end the program for the session: each waits until the event loop
// of the window ended before has returned.
constexpr int kEndStepMs = 50;

bool FolderExists(const std::string& folder)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

QSize FullScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
}

int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchX()) : 96;
}

}  // namespace

COstrelApp::COstrelApp(AppOptions options) : m_options(std::move(options))
{
    if (!m_options.programFolder.empty() && m_options.programFolder.back() != '/')
        m_options.programFolder.push_back('/');
}

COstrelApp::~COstrelApp()
{
    DestroyFrame();
}

BOOL COstrelApp::InitInstance()
{
    const std::string& folder = m_options.programFolder;
    if (!FolderExists(folder))
        plat::AfxMessageBox(folder + kMissingFolderSuffix);
    m_settings.Read(folder);

    const CInstanceHandOff::Start start = m_instance.AcquireInstance();
    CInstanceHandOff::StoreSelWnd(m_settings.CompanyName(), m_options.commandLine);
    m_settings.ReadInstanceTitles(folder);
    if (start == CInstanceHandOff::Start::Second) {
        CInstanceHandOff::AskToActivate(m_settings.InstanceAppName(), m_settings.InstanceLoginName());
        return FALSE;
    }

    plat::SetProgramTitle(m_settings.AppName());
    if (m_options.setCrashProductWriter)
        CCrashReporter::Instance().SetProductInfoWriter(&CCrashReporter::WriteCalvoxProductInfo);

    CreateFrame();
    if (m_frame == nullptr)
        return FALSE;
    m_instance.Listen(m_frame->GetSafeHwnd());
    BringFrameForward();

    void* found = nullptr;
    if (!m_frame->FindPluginInterface(InterfaceId::kTradeBusiWndManager, &found)) {
        plat::MessageBox(m_frame->GetSafeHwnd(), kStartFailedText, kErrorCaption, MB_OK | MB_ICONERROR);
        DestroyFrame();
        return FALSE;
    }
    if (static_cast<ITradeBusiWndManager*>(found)->ShowLoginDialog() == 0 || !plat::IsWindow(m_frame->GetSafeHwnd())) {
        DestroyFrame();
        return FALSE;
    }

    RestorePlacement();
    QWidget* widget = m_frame->GetWidget();
    widget->raise();
    widget->activateWindow();
    // Centred in the work area with the window manager's frame, as far as it is known already (the
    // frame waited minimized during the login); a frame learnt only once the window shows moves
    // it inside then.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QWindow* handle = widget->windowHandle();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    widget->setGeometry(area.isEmpty()
                            ? QRect(m_centredX, m_centredY, m_createdWidth, m_createdHeight)
                            : PlacedDialogRect(QSize(m_createdWidth, m_createdHeight),
                                               handle != nullptr ? handle->frameMargins() : QMargins(), area, area));
    m_frame->KeepInsideScreenOnceFramed();
    m_frame->ShowWindow(SW_SHOWNORMAL);
    widget->update();
    return TRUE;
}

void COstrelApp::CreateFrame()
{
    HostEnvironment env;
    env.programFolder = m_options.programFolder;
    env.executablePath = m_options.executablePath;
    env.companyName = m_settings.CompanyName();
    env.appName = m_settings.AppName();
    env.launcher = m_options.launcher;
    env.releaseInstanceLock = [this] { m_instance.ReleaseInstance(); };
    env.savePlacement = [this] { SavePlacement(); };
    env.quit = [] { plat::PostQuitMessage(0); };

    const QSize screen = FullScreenSize();
    const QSize created = CreatedFrameSize(screen, ScreenDpi());
    auto frame = std::make_unique<CMainFrame>(std::move(env));
    if (!frame->Create(created.width(), created.height()))
        return;
    m_frame = std::move(frame);
    QWidget* widget = m_frame->GetWidget();
    widget->setWindowIcon(CAppIcon::Icon());
    m_frame->SetWindowText(m_settings.AppName());

    const QRect rect = widget->frameGeometry();
    m_createdWidth = widget->width();
    m_createdHeight = widget->height();
    m_centredX = (screen.width() - rect.width()) / 2;
    m_centredY = (screen.height() - rect.height()) / 2;
    widget->move(kOffScreen, kOffScreen);
    m_frame->ShowWindow(SW_SHOWMINIMIZED);
    widget->update();
}

void COstrelApp::BringFrameForward()
{
    QWidget* widget = m_frame->GetWidget();
    widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    widget->setWindowIcon(CAppIcon::Icon());
    m_frame->ShowWindow(SW_SHOWMINIMIZED);
    widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
    plat::ProcessPendingMessages();
    (void)m_frame->SendMessage(WM_NULL);
    widget->raise();
    widget->activateWindow();
}

void COstrelApp::RestorePlacement()
{
    if (m_frame == nullptr || m_frame->GetSafeHwnd() == kNullHwnd)
        return;
    const CWindowPlacementProfile profile(m_settings.CompanyName());
    const auto apply = CWindowPlacementProfile::PlacementToApply(m_frame->GetWindowPlacement(), profile.Load(),
                                                                 m_frame->HasSizingBorder());
    if (!apply)
        return;
    // The frame is shown normally right after the restore. A stored hidden state (the profile's
    // default when nothing was saved) would hide it first; a window manager handed the hide and
    // the show in one breath may keep the frame withdrawn, and the investor finds no window after
    // the login. The stored rectangles apply as stored.
    WindowPlacement placement = *apply;
    placement.showCmd = SW_SHOWNORMAL;
    m_frame->SetWindowPlacement(placement);
}

void COstrelApp::SavePlacement()
{
    if (m_frame == nullptr || m_frame->GetSafeHwnd() == kNullHwnd)
        return;
    const CWindowPlacementProfile profile(m_settings.CompanyName());
    profile.Save(m_frame->GetWindowPlacement(), m_frame->IsWindowVisible());
}

void COstrelApp::DestroyFrame()
{
    if (m_frame == nullptr)
        return;
    m_frame->DestroyWindow();
    m_frame.reset();
}

int COstrelApp::ExitInstance()
{
    m_instance.StopListening();
    DestroyFrame();
    m_endSteps.reset();
    m_instance.ReleaseInstance();
    return 0;
}

void COstrelApp::EndForTheSession()
{
    if (m_endSteps != nullptr)
        return;
    m_endSteps = std::make_unique<QTimer>();
    m_endSteps->setInterval(kEndStepMs);
    QObject::connect(m_endSteps.get(), &QTimer::timeout, [this] { EndStep(); });
    m_endSteps->start();
    EndStep();
}

// A dialog ends as its own 取消 ends it: what waits inside it (a login's channel, its downloads)
// hears the cancel and unwinds. The cancel is posted, so that a question it asks runs in an event
// loop the next steps can end; a dialog still running at the next step after its cancel (it
// refused, or is still unwinding) is ended all the same.
void COstrelApp::CancelDialog(CDialog& dialog)
{
    const HWND window = dialog.GetSafeHwnd();
    if (window != m_cancelAsked) {
        m_cancelAsked = window;
        (void)plat::PostMessage(window, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    dialog.EndDialog(IDCANCEL);
}

void COstrelApp::EndStep()
{
    // A menu, a box and a dialog each run an event loop of their own, below which the frame
    // cannot go; the plug-in that opened one hears it cancelled.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        CDialog* dialog = CDialog::LatestOpenDialog();
        if (dialog != nullptr && dialog->GetWidget() == modal)
            CancelDialog(*dialog);
        else
            modal->close();
        return;
    }
    // Until the message loop runs, the start-up is on the stack: the login dialog it opens next
    // is ended by a later step, and a cancelled login ends the start-up (the frame must not go
    // below it).
    if (!m_inMessageLoop)
        return;
    m_endSteps->stop();
    if (m_frame != nullptr && plat::IsWindow(m_frame->GetSafeHwnd()))
        (void)m_frame->PostMessage(WM_MAINFRM_EXIT_WITHOUT_EXITDLG);
}

int COstrelApp::Run()
{
    const CEndRequests endRequests([this] { EndForTheSession(); });
    int code = 0;
    if (InitInstance()) {
        m_inMessageLoop = true;
        code = QApplication::exec();
        m_inMessageLoop = false;
    }
    ExitInstance();
    return code;
}
