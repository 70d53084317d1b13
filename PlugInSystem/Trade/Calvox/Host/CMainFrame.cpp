/*
 * Runs the main window: it loads the plug-ins, answers their interface calls, passes window events
 * and input to the views, and takes the program through its exit. Create builds the window first
 * and the plug-ins after it; OnDestroy undoes this with the views before the plug-ins. The exit
 * routes meet in CloseFrame, which sets m_closing and queues DestroyAndQuit, so the window
 * outlives the handler that asked for the close. m_systemClose is set by CloseFromKeyboard, read
 * by TakeExitChoice and cleared by the callers of the latter.
 */
#include "Host/CMainFrame.h"

#include "Common/Interfaces/IPlugin.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Host/CAboutDialog.h"
#include "Host/CAppIcon.h"
#include "Host/CFrameEventFilter.h"
#include "Host/CUpdaterLauncher.h"
#include "Host/CUpdaterSelfUpdate.h"
#include "Host/IHostExtension.h"
#include "Host/IProgramLauncher.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/DialogPlacement.h"
#include "Platform/WindowMessages.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Folders below the program folder by GetPath kind.
constexpr std::array<const char*, 6> kPathKinds = {"",         "plugins/",         "Settings/",
                                                   "private/", "plugins/private/", "Settings/private/"};

// Copies text into a caller's buffer of size bytes: at most size - 1 bytes, never half a
// character, always terminated.
void CopyToBuffer(const std::string& text, char* buf, int size)
{
    // A null or empty buffer is left alone; it also keeps size - 1 below from wrapping to a huge
    // length when size is 0.
    if (buf == nullptr || size <= 0)
        return;
    const std::size_t length = plat::Utf8PrefixLength(text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, text.data(), length);
    buf[length] = '\0';
}

// The address is good only while the caller's block exists. The callers below use local arrays, so
// the extension must not keep it after the call.
std::intptr_t BlockAddress(std::array<std::int32_t, kExtensionBlockSize>& block)
{
    return reinterpret_cast<std::intptr_t>(block.data());
}

// Keeps the low 32 bits and drops the rest: 0x100000005 becomes 5, and 0xFFFFFFFF becomes -1. A
// pointer on a 64-bit build does not survive this.
std::int32_t Low32(std::intptr_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(value)));
}

}  // namespace

CMainFrame::CMainFrame(HostEnvironment environment) : m_env(std::move(environment))
{
    // Paths are built by plain appending, so "/opt/app" becomes "/opt/app/". An empty folder stays
    // empty, as a lone slash would mean the root.
    if (!m_env.programFolder.empty() && m_env.programFolder.back() != '/')
        m_env.programFolder.push_back('/');
}

CMainFrame::~CMainFrame()
{
    // Our OnDestroy must run while this object is still whole.
    DestroyWindow();
}

bool CMainFrame::Create(int width, int height)
{
    auto* widget = new QWidget;
    widget->resize(width, height);
    // Until this succeeds the widget belongs to this method, which is why only the failure path
    // deletes it.
    if (!CreateWidgetWindow(widget)) {
        delete widget;
        return false;
    }
    SetWindowText(m_env.appName);
    m_filter = std::make_unique<CFrameEventFilter>(*this, widget);
    OnMessage(WM_MAINFRM_EXIT_WITHOUT_EXITDLG, [this](WPARAM, LPARAM) { return OnExitWithoutDialog(); });
    OnMessage(WM_CALVOX_EXIT_SETUP, [this](WPARAM, LPARAM) { return OnExitSetup(); });
    OnMessage(WM_CALVOX_SETUP_RESTART, [this](WPARAM, LPARAM) { return OnSetupRestart(); });

    // The window exists before the plug-ins are loaded, so their Initialize already finds it.
    m_plugins.LoadPlugins(m_env.programFolder, static_cast<IMainApp*>(this));
    // Sent after loading has finished, so a plug-in that reacts to it can look for the interfaces
    // of the others.
    m_plugins.DeliverHostEvent(HostEventMainFrameCreated);
    CUpdaterSelfUpdate(m_env.programFolder).Run();
    return true;
}

void* CMainFrame::QueryInterface(int id)
{
    // The casts matter: the interfaces are separate bases, each possibly at its own address in the
    // object, and a void* must hold the address of the one asked for. Id 0 gives the same as
    // kMainApp.
    switch (id) {
    case 0:
    case InterfaceId::kMainApp: return static_cast<IMainApp*>(this);
    case InterfaceId::kMainFrame: return static_cast<IMainFrame*>(this);
    default: return nullptr;
    }
}

void CMainFrame::SetTitle(std::string title)
{
    SetWindowText(title);
}

void CMainFrame::GetAppDir(char* buf, int max)
{
    CopyToBuffer(m_env.programFolder, buf, max);
}

void CMainFrame::GetRegistryRoot(HKEY* root, char* buf, int max)
{
    // The root is optional; the path is written either way and ends in a backslash, so that a
    // caller can append its key.
    if (root != nullptr)
        *root = HKEY_CURRENT_USER;
    CopyToBuffer("Software\\" + m_env.companyName + "\\" + m_env.appName + "\\Ostrel\\", buf, max);
}

BOOL CMainFrame::FindPluginInterface(int id, void** out)
{
    return m_plugins.FindInterface(id, out) ? TRUE : FALSE;
}

IMainFrame* CMainFrame::AddView(IView* view, int param)
{
    if (view != nullptr) {
        // Listed before its Create runs, so a view that calls back into the frame from there is
        // already among the views. A null view is skipped, yet the caller still gets the frame.
        m_views.push_back(view);
        view->Create(static_cast<IMainFrame*>(this), param);
    }
    return static_cast<IMainFrame*>(this);
}

BOOL CMainFrame::GetPath(int kind, char* buf, int size)
{
    if (kind < 0 || kind >= static_cast<int>(kPathKinds.size()))
        return FALSE;
    // Kind 0 gives the program folder itself, kind 4 "plugins/private/" below it. TRUE means the
    // kind was valid; a path too long for the buffer is cut and still reported as TRUE.
    CopyToBuffer(m_env.programFolder + kPathKinds[static_cast<std::size_t>(kind)], buf, size);
    return TRUE;
}

HICON CMainFrame::GetAppIcon(int)
{
    return &CAppIcon::Icon();
}

int CMainFrame::GetDpi()
{
    const QWidget* widget = GetWidget();
    return widget != nullptr ? widget->logicalDpiX() : 0;
}

void* CMainFrame::CallExtension(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                                std::intptr_t a5)
{
    // Looked up on first use and then kept. A failed search is not remembered, so a later call
    // tries again; OnDestroy clears the pointer when the plug-ins are released.
    if (m_extension == nullptr) {
        void* found = nullptr;
        if (!FindPluginInterface(InterfaceId::kHostExtension, &found))
            return nullptr;
        m_extension = static_cast<IHostExtension*>(found);
    }
    return m_extension->Call(a1, a2, a3, a4, a5);
}

// Passes a1 and a2 on as arguments, but a3 and a4 in places 5 and 6 of the block; the unused
// places are zero from the braces.
void* CMainFrame::CallExtensionKind4(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4)
{
    std::array<std::int32_t, kExtensionBlockSize> block{};
    block[0] = 4;
    block[5] = Low32(a3);
    block[6] = Low32(a4);
    return CallExtension(HandleValue(GetSafeHwnd()), a1, a2, 0, BlockAddress(block));
}

// Here a3 stays an argument and only a4 goes into the block, at place 1.
void* CMainFrame::CallExtensionKind1(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4)
{
    std::array<std::int32_t, kExtensionBlockSize> block{};
    block[0] = 1;
    block[1] = Low32(a4);
    return CallExtension(HandleValue(GetSafeHwnd()), a1, a2, a3, BlockAddress(block));
}

// Unlike the two calls above, the caller supplies the first argument itself. Edges a4 to a7 go
// into the block as a size: 10, 20, 110, 70 gives width 100 and height 50. The position reaches
// the new object only through SetRect afterwards.
void* CMainFrame::CallExtensionWithRect(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4,
                                        std::intptr_t a5, std::intptr_t a6, std::intptr_t a7, std::intptr_t a8,
                                        std::intptr_t a9, std::intptr_t a10, std::intptr_t a11)
{
    RECT rect{Low32(a4), Low32(a5), Low32(a6), Low32(a7)};
    std::array<std::int32_t, kExtensionBlockSize> block{};
    block[0] = 77;
    block[1] = Low32(a10);
    block[5] = rect.right - rect.left;
    block[6] = rect.bottom - rect.top;
    block[7] = Low32(a9);
    block[10] = Low32(a2);
    void* result = CallExtension(a1, a3, a8, a11, BlockAddress(block));
    if (result != nullptr)
        static_cast<IHostExtensionObject*>(result)->SetRect(&rect);
    return result;
}

WindowPlacement CMainFrame::GetWindowPlacement() const
{
    WindowPlacement p;
    p.ptMinPosition = m_minPosition;
    p.ptMaxPosition = m_maxPosition;
    const QWidget* w = GetWidget();
    if (w == nullptr)
        return p;
    // The restored size, also while the window is maximised or minimised; geometry stands in when
    // Qt has none yet.
    QRect r = w->normalGeometry();
    if (!r.isValid())
        r = w->geometry();
    // Right and bottom are computed because QRect::right() is one less than the Windows edge: x =
    // 100 and width = 800 must give 900, not 899.
    p.rcNormalPosition = RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    // Hidden comes first, and minimised before maximised, since a Qt window can carry both states
    // at once.
    if (!w->isVisible())
        p.showCmd = SW_HIDE;
    else if (w->isMinimized())
        p.showCmd = SW_SHOWMINIMIZED;
    else if (w->isMaximized())
        p.showCmd = SW_SHOWMAXIMIZED;
    else
        p.showCmd = SW_SHOWNORMAL;
    return p;
}

void CMainFrame::SetWindowPlacement(const WindowPlacement& p)
{
    QWidget* w = GetWidget();
    if (w == nullptr)
        return;
    m_minPosition = p.ptMinPosition;
    m_maxPosition = p.ptMaxPosition;
    const RECT& rc = p.rcNormalPosition;
    // Leaves the special state first, so that the rectangle applies to the normal window; the
    // stored show state follows at the end.
    if (w->isMinimized() || w->isMaximized())
        w->showNormal();
    w->setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    ShowWindow(static_cast<int>(p.showCmd));
}

ITradeBusiWndManager* CMainFrame::FindManager()
{
    void* manager = nullptr;
    if (!FindPluginInterface(InterfaceId::kTradeBusiWndManager, &manager))
        return nullptr;
    return static_cast<ITradeBusiWndManager*>(manager);
}

int CMainFrame::TakeExitChoice()
{
    ITradeBusiWndManager* manager = FindManager();
    if (manager == nullptr)
        return ExitChoiceStay;
    // The flag is only read here. Callers clear it once the choice is back, so that the next close
    // by mouse gets the ordinary dialog.
    if (!m_systemClose)
        return manager->ShowExitDialog();
    ShowWindow(SW_SHOWNORMAL);
    return manager->ShowExitDialogOnSystemClose(1);
}

bool CMainFrame::PrepareExit(int choice)
{
    ITradeBusiWndManager* manager = FindManager();
    if (manager == nullptr)
        return false;
    // The lock goes only now that the program really ends; a copy started below must not
    // find it held and hand over to us.
    if (m_env.releaseInstanceLock)
        m_env.releaseInstanceLock();
    // Without a launcher nothing can be started, but the exit still goes ahead.
    if (m_env.launcher == nullptr)
        return true;
    bool updaterStarted = false;
    if (manager->GetExitUpdateFlag() != 0)
        updaterStarted = CUpdaterLauncher(m_env.programFolder, *m_env.launcher)
                             .StartSilent(choice == ExitChoiceRestart, GetSafeHwnd());
    // The updater has been told whether to restart, so the host starts itself only when no updater
    // is running; otherwise two copies would come up.
    if (choice == ExitChoiceRestart && !updaterStarted)
        (void)m_env.launcher->Launch(m_env.executablePath, {}, m_env.programFolder, true);
    return true;
}

void CMainFrame::OnClose()
{
    if (m_closing)
        return;
    const int choice = TakeExitChoice();
    m_systemClose = false;
    switch (choice) {
    case ExitChoiceExit:
    case ExitChoiceRestart:
        if (PrepareExit(choice))
            CloseFrame();
        break;
    case ExitChoiceMinimise: ShowWindow(SW_MINIMIZE); break;
    case ExitChoiceStay: break;
    // Any other value closes the frame without the steps of PrepareExit.
    default: CloseFrame(); break;
    }
}

LRESULT CMainFrame::OnExitSetup()
{
    if (m_closing)
        return 0;
    const int choice = TakeExitChoice();
    m_systemClose = false;
    // Narrower than OnClose: minimise, stay and any other value all leave the window as it is.
    if ((choice == ExitChoiceExit || choice == ExitChoiceRestart) && PrepareExit(choice))
        CloseFrame();
    return 0;
}

LRESULT CMainFrame::OnExitWithoutDialog()
{
    CloseFrame();
    return 0;
}

LRESULT CMainFrame::OnSetupRestart()
{
    if (m_closing)
        return 0;
    // Given up before the updater starts, so that a copy it launches does not find the lock held.
    // No question is asked, and the frame closes even if the start fails.
    if (m_env.releaseInstanceLock)
        m_env.releaseInstanceLock();
    if (m_env.launcher != nullptr)
        (void)CUpdaterLauncher(m_env.programFolder, *m_env.launcher).StartVisible(GetSafeHwnd());
    CloseFrame();
    return 0;
}

void CMainFrame::CloseFrame()
{
    if (m_closing)
        return;
    // Set before queuing, so that repeated requests lead to one DestroyAndQuit.
    m_closing = true;
    CallLater([this] { DestroyAndQuit(); });
}

void CMainFrame::DestroyAndQuit()
{
    DestroyWindow();
    if (m_env.quit)
        m_env.quit();
}

void CMainFrame::OnDestroy()
{
    if (m_env.savePlacement)
        m_env.savePlacement();
    // Emptying the list first means that events raised while the views go down find none to call.
    // The views go before ReleasePlugins, because their code may belong to a plug-in.
    const std::vector<IView*> views = std::exchange(m_views, {});
    for (IView* view : views)
        view->Destroy();
    m_plugins.ReleasePlugins();
    m_filter.reset();
    m_extension = nullptr;
}

void CMainFrame::OnSize(UINT, int cx, int cy)
{
    IView* view = ActiveView();
    if (view == nullptr)
        return;
    if (CWnd* window = CWnd::FromHandle(view->GetHwnd()))
        window->MoveWindow(0, 0, cx, cy);
}

void CMainFrame::OnMoved(int x, int y)
{
    MSG msg;
    msg.message = WM_MOVE;
    // The whole x goes in wParam and y in lParam, not packed into one value as Windows does for
    // WM_MOVE.
    msg.wParam = static_cast<WPARAM>(static_cast<std::intptr_t>(x));
    msg.lParam = y;
    // Loops over a copy, since a view may change the list while it handles the message.
    for (IView* view : std::vector<IView*>(m_views))
        view->PreTranslateMessage(&msg);
}

void CMainFrame::OnGeometryChanged()
{
    QWidget* widget = GetWidget();
    if (m_framesToFit <= 0 || widget == nullptr || !widget->isVisible() || widget->isMinimized())
        return;
    // Each call that finds the window visible and not minimised uses up one attempt; success sets
    // the rest to zero, so later moves by the user are left alone.
    --m_framesToFit;
    if (KeepInsideScreen(widget))
        m_framesToFit = 0;
}

void CMainFrame::OnSetFocus()
{
    IView* view = ActiveView();
    if (view == nullptr)
        return;
    if (QWidget* widget = WidgetOf(CWnd::FromHandle(view->GetHwnd())))
        widget->setFocus();
}

void CMainFrame::CloseFromKeyboard()
{
    m_systemClose = true;
    OnClose();
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    for (IView* view : std::vector<IView*>(m_views))
        view->PreTranslateMessage(msg);
    // Always FALSE, whatever the views answer, so the input continues to its widget.
    return FALSE;
}

// Menu and accelerator commands: the active view hears each first, across the plug-in boundary.
BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Sent, not posted, so the view has finished before the frame looks at the command itself.
    if (IView* view = ActiveView())
        (void)plat::SendMessage(view->GetHwnd(), WM_COMMAND, wParam, lParam);
    if (LOWORD(wParam) == kAboutCommand) {
        CAboutDialog about(this, m_env.appName);
        about.DoModal();
        return TRUE;
    }
    return FALSE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low four bits of a system command are reserved for Windows and must be masked off:
    // 0xF063 compares as 0xF060. Returning 0 keeps the default handling from closing the window
    // past the exit dialog.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == kSysCommandClose) {
        // A close without a mouse position came from the keyboard (Alt+F4).
        if (lParam == 0)
            CloseFromKeyboard();
        else
            OnClose();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
