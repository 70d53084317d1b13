#pragma once

// The application: it owns the process. Start-up reads the product settings, keeps a single
// instance (a second start hands its "/selwnd=" argument over and ends), creates the main
// frame (which loads the plug-ins), and lets the central plug-in run the login; the message
// loop then runs until the frame closes. Shut-down gives the instance lock up. A desktop that
// ends the session (SIGTERM and its kin, see CEndRequests) ends the program as its own exit does:
// the menus and modal windows open then are ended as their Escape would, innermost first, and
// the frame closes without the exit question. UI thread.
#include "Host/CInstanceHandOff.h"
#include "Host/CProductSettings.h"
#include "Host/WindowPlacement.h"
#include "Platform/Win32Types.h"

#include <memory>
#include <string>

class CDialog;
class CEndRequests;
class CMainFrame;
class IProgramLauncher;
class QTimer;

struct AppOptions {
    std::string programFolder;  // the executable's folder, ending with '/'
    std::string executablePath;
    std::string commandLine;  // the arguments, joined by blanks
    IProgramLauncher* launcher = nullptr;
    // The program gives the crash report its product part; tests leave the reporter alone.
    bool setCrashProductWriter = false;
};

class COstrelApp {
public:
    static constexpr const char* kStartFailedText = "主程序未能获取到相关插件的接口，启动失败！";
    static constexpr const char* kErrorCaption = "错误";
    static constexpr const char* kMissingFolderSuffix = "不存在！";

    explicit COstrelApp(AppOptions options);
    ~COstrelApp();
    COstrelApp(const COstrelApp&) = delete;
    COstrelApp& operator=(const COstrelApp&) = delete;

    // The start-up; FALSE ends the process (the frame, when made, is destroyed again).
    BOOL InitInstance();
    // Destroys a frame that is still there and gives the instance lock up.
    int ExitInstance();
    // InitInstance, the message loop while it succeeded, ExitInstance.
    int Run();

    [[nodiscard]] CMainFrame* MainFrame() const { return m_frame.get(); }
    [[nodiscard]] const CProductSettings& Settings() const { return m_settings; }
    [[nodiscard]] CInstanceHandOff& Instance() { return m_instance; }

    void RestorePlacement();
    void SavePlacement();

private:
    void CreateFrame();
    void BringFrameForward();
    void DestroyFrame();
    // The session's end, asked by a signal: starts the steps that end the program.
    void EndForTheSession();
    // One step of it: the innermost menu or modal window ended, or the frame closed once none
    // is left.
    void EndStep();
    void CancelDialog(CDialog& dialog);

    AppOptions m_options;
    CProductSettings m_settings;
    CInstanceHandOff m_instance;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QTimer> m_endSteps;
    bool m_inMessageLoop = false;
    HWND m_cancelAsked{};  // the dialog whose cancel the end request posted last
    int m_createdWidth = 0;
    int m_createdHeight = 0;
    int m_centredX = 0;
    int m_centredY = 0;
};
