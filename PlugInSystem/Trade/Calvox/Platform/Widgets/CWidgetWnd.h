#pragma once

// A window shown by a widget: the widget is its surface (text, visibility, place) and the
// window owns it. Its controls are found by the numeric ids they were added under. A click
// or change inside the window is a call to the window's own code (OnNotice, OnClicked, or a
// Qt connection the window makes), not a WM_COMMAND to itself: WM_COMMAND is for what comes
// from outside the window. UI thread only.
#include "Platform/CWnd.h"
#include "Platform/PlatformApi.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

class PLATFORM_API CWidgetWnd : public CWnd {
public:
    CWidgetWnd();
    ~CWidgetWnd() override;

    // Makes the window around a widget (a plain one when null). With a parent the widget
    // becomes a child of the parent's widget, and the window a child of the parent.
    bool CreateWidgetWindow(QWidget* widget, CWnd* parent = nullptr);

    [[nodiscard]] QWidget* GetWidget() const;
    // The widget of any window that has one (a plug-in's view found by handle), else null.
    [[nodiscard]] static QWidget* WidgetOf(const CWnd* window);

    // Controls by numeric id. A control without a parent becomes a child of this window's
    // widget. After DestroyWindow no control is found any more.
    void AddControl(int id, QWidget* control);
    // Runs handler whenever the control added under id reports code through the notice of its
    // kind (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE on the user's choice, ...; see
    // ControlKinds.h), as long as this window exists: the control may outlive the window by a
    // moment. Nothing for an id without a control or a kind without notices.
    void OnNotice(int id, UINT code, std::function<void()> handler);
    void OnClicked(int id, std::function<void()> handler) { OnNotice(id, BN_CLICKED, std::move(handler)); }
    // Runs call once the current event has been handled, if this window still exists then:
    // the deferred call a window makes to its own code.
    void CallLater(std::function<void()> call);
    [[nodiscard]] QWidget* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    [[nodiscard]] std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check);
    [[nodiscard]] UINT IsDlgButtonChecked(int id) const;
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);

private:
    struct Controls;
    std::unique_ptr<Controls> m_controls;
};
