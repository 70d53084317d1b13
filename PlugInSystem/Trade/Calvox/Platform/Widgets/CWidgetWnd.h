#pragma once

// A window shown by a widget: the widget is its surface (text, visibility, place) and the
// window owns it. Its controls are found by the numeric ids they were added under; each
// control reports the user's changes as WM_COMMAND through the entry of its kind (see
// ControlKinds.h). UI thread only.
#include "Platform/CWnd.h"
#include "Platform/PlatformApi.h"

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
