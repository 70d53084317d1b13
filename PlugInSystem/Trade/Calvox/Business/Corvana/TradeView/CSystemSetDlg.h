#pragma once

// "系统设置": the idle minutes after which the trading screen locks itself, 1 to 1440. The
// arrows step the minutes by one within that range; OK takes only a value inside it. The
// caller sets LockMinutes, runs the dialog and reads it back after IDOK. UI thread.
#include "Platform/Widgets/CDialog.h"

class QLineEdit;
class COrderSpin;

class CSystemSetDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 7057;
    static constexpr int kMinutesEditId = 7066;
    static constexpr int kSpinId = 7067;
    static constexpr unsigned kMinMinutes = 1;
    static constexpr unsigned kMaxMinutes = 1440;

    // errorOwner: the window that owns the out-of-range box (the host's main window).
    explicit CSystemSetDlg(HWND errorOwner, int dpi = 96) : CDialog(nullptr), m_errorOwner(errorOwner), m_dpi(dpi) {}

    unsigned lockMinutes = 30;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    // An arrow's step: the typed minutes moved by delta and kept inside the range.
    void OnArrow(int delta);
    // The typed minutes; false (after the standard prompt) when they are no number.
    bool ReadMinutes(unsigned& minutes);
    void ShowMinutes();

    HWND m_errorOwner;
    int m_dpi;
    QLineEdit* m_edit = nullptr;
    COrderSpin* m_spin = nullptr;
};
