#pragma once

// The small modeless window shown while data downloads wait: a progress bar and a line of
// text. It is also the reply window of their requests and hands every "WM_KYVERN_EVENT" to its
// owner. Closing it only hides it, and counts as a user's cancel for the data service. While it
// shows, the host's main window is disabled through the switch its maker gives (none: nothing
// is disabled); it shows only through ShowDownloading. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class IDownloadProgressOwner;
class QLabel;
class QProgressBar;

class CDlgDownloadProgress final : public CDialog {
public:
    static constexpr int kTemplateId = 1025;
    static constexpr int kProgressId = 1210;
    static constexpr int kTextId = 1211;
    static constexpr UINT_PTR kTimeoutTimer = 3013;
    static constexpr UINT kTimeoutTimerMs = 1000;

    // Who waits behind the window: only these two values route anything.
    static constexpr int kOwnerDataService = 1;
    static constexpr int kOwnerDataManager = 2;

    // Enables (true) or disables the host's main window; false without one.
    using MainWindowSwitch = bool (*)(bool enable);

    CDlgDownloadProgress(CWnd* parent, int owner, IDownloadProgressOwner* target,
                         MainWindowSwitch mainWindow = nullptr);
    // A made window that stays hidden until a download shows it; null when it cannot be made.
    [[nodiscard]] static std::unique_ptr<CDlgDownloadProgress> CreateHidden(int owner, IDownloadProgressOwner* target,
                                                                            MainWindowSwitch mainWindow = nullptr);

    void SetRange(int low, int high);
    void SetPos(int pos);
    void ShowDownloading();
    void HideProgress();
    void SetText(const char* text);
    [[nodiscard]] bool IsShowing() const { return m_showing; }
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] int Pos() const;
    [[nodiscard]] int Maximum() const;

protected:
    bool OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnClose() override;
    void OnCancel() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void EnableMainWindow(bool enable) const;

    int m_owner;
    IDownloadProgressOwner* m_target;
    MainWindowSwitch m_mainWindow;
    bool m_showing = false;
    QProgressBar* m_progress = nullptr;
    QLabel* m_text = nullptr;
};
