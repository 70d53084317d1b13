#pragma once

// A state button made from a label: a click moves it to its next state (after the last back
// to the first) and tells the parent window ("WM_BTN_CHANGE", wParam the new state's key,
// lParam the tag value). The order windows switch between quantity and amount entry with it.
// A double click advances once, not twice. UI thread.
#include "Common/Controls/CParentNotifier.h"
#include "Common/Controls/ColorRef.h"
#include "Platform/Win32Types.h"

#include <QFont>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class CControlTimer;
class CWidgetWnd;

struct SStaticBtnState {
    std::string label;
    COLORREF textColor = 0;
    COLORREF hoverFrameColor = 0;
    COLORREF frameColor = 0;
};

struct SStaticBtnColors {
    std::optional<QFont> font;  // the widget's own font without one
    int frameWidth = 1;
    COLORREF background = 0xF0F0F0;
};

class CStaticBtn : public QWidget {
    Q_OBJECT

public:
    enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    explicit CStaticBtn(QWidget* parent = nullptr);
    ~CStaticBtn() override;

    // Registers the button under id in its window, which then receives its notices.
    void SubclassDlgItem(int id, CWidgetWnd* parent);

    // Replaces the states with a copy and makes the first current.
    void SetItems(const std::map<int, SStaticBtnState>& states, const SStaticBtnColors& style);

    // The current state's key, none while there are no states.
    [[nodiscard]] std::optional<int> CurrentKey() const;

    // Sent as lParam with every change.
    void SetTag(int tag) { m_tag = tag; }
    void SetAlignment(Alignment alignment) { m_alignment = alignment; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Advance();

    std::map<int, SStaticBtnState> m_states;
    std::map<int, SStaticBtnState>::const_iterator m_current;
    SStaticBtnColors m_style;
    bool m_hover = false;
    int m_tag = 0;
    Alignment m_alignment = AlignCenter;
    CParentNotifier m_notifier;
    std::unique_ptr<CControlTimer> m_clickTimer;  // the wait for a second press, on the platform's timers
};
