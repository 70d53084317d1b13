#pragma once

// The tooltips a window gives its controls: one control owned by the window, activated or not,
// with the time a tip stays and the width at which its text wraps (96-dpi pixels, scaled with
// the host's dpi). A tool is a control of the window with its tip text. UI thread.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class CToolTipCtrl {
public:
    [[nodiscard]] bool IsCreated() const { return m_owner != nullptr; }
    // Creates the control for owner: active, tips stay 5 s and wrap at 320 pixels until set.
    void Create(QWidget* owner);
    void Activate(bool active);
    void SetAutoPopDelay(int milliseconds);
    void SetMaxTipWidth(int pixels);
    void AddTool(QWidget* tool, const QString& text);
    // A tool's new text, such as the cell under the pointer; an unknown tool is left alone.
    void UpdateTipText(QWidget* tool, const QString& text);

    // The text a tool shows: as given when it fits the width, else wrapped to it.
    [[nodiscard]] QString TipText(const QString& text) const;

private:
    struct STool {
        QPointer<QWidget> widget;
        QString text;
    };
    void Apply(const STool& tool) const;

    QPointer<QWidget> m_owner;
    bool m_active = true;
    int m_autoPopMs = 5000;
    int m_maxWidth = 320;
    std::vector<STool> m_tools;
};
