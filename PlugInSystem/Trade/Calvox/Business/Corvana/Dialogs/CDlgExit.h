#pragma once

// The exit dialog: exit, log in again, minimise, or stay (Esc or the close box), with the
// offer to install a downloaded update. Every way out ends the dialog with IDOK; Choice()
// tells which. At most one is open at a time: OpenDialog() is the one that is. UI thread.
#include "Platform/Widgets/CDialog.h"

class QCheckBox;

class CDlgExit final : public CDialog {
public:
    static constexpr int kTemplateId = 7025;
    static constexpr int kIconResourceId = 7026;
    static constexpr int kUpdateCheckId = 7069;  // "安装最新升级的版本"
    static constexpr int kExitId = 7023;         // "退出系统", the default button
    static constexpr int kRestartId = 3;         // "重新登录"
    static constexpr int kMinimiseId = 7083;     // "最小化"

    // dpi: the host's screen resolution; centreOver: the window the dialog is centred over
    // (the host's main window), else the screen.
    CDlgExit(CWnd* parent, int dpi, HWND centreOver = kNullHwnd);
    ~CDlgExit() override;

    // Before DoModal: whether the update check box is offered.
    void SetShowUpdate(bool show) { m_showUpdate = show ? TRUE : FALSE; }
    [[nodiscard]] bool ShowUpdate() const { return m_showUpdate != FALSE; }
    // After DoModal: the check box's state (checked unless the user cleared it) and the answer.
    [[nodiscard]] bool InstallUpdate() const { return m_installUpdate != FALSE; }
    [[nodiscard]] int Choice() const { return m_choice; }

    // The exit dialog that is open, or null.
    [[nodiscard]] static HWND OpenDialog();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    // Takes the check box's state, keeps the answer and ends the dialog as confirmed.
    void Choose(int choice);

    BOOL m_installUpdate = TRUE;
    int m_choice = 4;
    BOOL m_showUpdate = FALSE;
    QCheckBox* m_update = nullptr;
    int m_dpi;
    HWND m_centreOver;
};
