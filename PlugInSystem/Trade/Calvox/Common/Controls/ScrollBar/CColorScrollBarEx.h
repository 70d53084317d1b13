#pragma once

// A scroll bar that paints itself in the system's own colours (or a theme's) and handles the
// mouse itself. It keeps its own SCROLLINFO, answers the scroll-bar requests from it, and
// reports scrolling like a standard bar: to a notify window as WM_HSCROLL / WM_VSCROLL when one
// is set, else to its scroll-report callback, else it scrolls itself. Arrow and track presses
// repeat on the platform's timers, so tests drive them with the fake clock. Its context menu
// offers the standard scroll commands. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/ScrollBar/ScrollBarLayout.h"
#include "Common/Controls/ScrollBar/ScrollBarState.h"
#include "Platform/Win32Types.h"

#include <QWidget>

#include <functional>
#include <memory>

class CControlTimer;
class IUITheme;

class CColorScrollBarEx : public QWidget {
    Q_OBJECT

public:
    enum PressedPart : int { kPressedFirst = 1, kPressedSecond = 2, kPressedThumb = 4 };
    // The context menu's commands.
    enum MenuCommand : int {
        kScrollHere = 1,
        kScrollTop = 2,
        kScrollBottom = 3,
        kScrollPageUp = 4,
        kScrollPageDown = 5,
        kScrollLineUp = 6,
        kScrollLineDown = 7,
    };
    static constexpr UINT_PTR kRepeatTimerId = 1001;
    static constexpr UINT kArrowRepeatMs = 100;
    static constexpr UINT kTrackRepeatMs = 50;

    explicit CColorScrollBarEx(bool vertical, QWidget* parent = nullptr);
    ~CColorScrollBarEx() override;

    [[nodiscard]] bool IsVertical() const { return m_vertical; }
    void SetTheme(IUITheme* theme);
    void SetThumbColor(COLORREF color);

    // Where reports go (see above) and what the bar's own scrolling tells.
    void SetNotifyWindow(HWND window) { m_notify = window; }
    void SetScrollReport(std::function<void(UINT code, int position)> report) { m_report = std::move(report); }
    void SetPositionChanged(std::function<void(int before, int after)> changed) { m_changed = std::move(changed); }
    // Colours 0 (background, arrow boxes) and 1 (lines, glyphs) when there is no theme.
    void SetColorQuery(std::function<COLORREF(int which)> query) { m_colorQuery = std::move(query); }

    // The scroll-bar requests.
    BOOL SetPos(int position, BOOL redraw);
    [[nodiscard]] int GetPos() const { return m_state.GetPos(); }
    int SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void GetRange(int* minimum, int* maximum) const;
    BOOL SetScrollInfo(const SCROLLINFO& info, BOOL redraw);
    BOOL GetScrollInfo(SCROLLINFO* info) const;

    // A report of the bar: where it goes is said above.
    void Report(UINT code, int position);
    // The bar's own scrolling, when nothing else takes its reports.
    void OwnScroll(UINT code, int position);
    // A context-menu command at a place along the bar.
    void RunMenuCommand(int command, int along);

    [[nodiscard]] SScrollBarParts Parts() const;
    [[nodiscard]] int PressedParts() const { return m_pressed; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnRepeat();
    void StopRepeat();
    [[nodiscard]] int Along(QPoint point) const;
    [[nodiscard]] COLORREF Color(int id) const;
    [[nodiscard]] bool Flag(int id) const;
    [[nodiscard]] bool ThumbReachedPointer() const;

    bool m_vertical;
    ScrollBarState m_state;
    IUITheme* m_theme = nullptr;
    COLORREF m_thumbColor = 0;
    HWND m_notify{};
    std::function<void(UINT, int)> m_report;
    std::function<void(int, int)> m_changed;
    std::function<COLORREF(int)> m_colorQuery;
    int m_pressed = 0;
    bool m_trackPaging = false;
    QPoint m_pointer;       // where the pointer is while a press repeats
    int m_thumbOffset = 0;  // where the thumb was taken, along the bar
    int m_dragRange = 0;    // the range when the thumb was taken
    std::unique_ptr<CControlTimer> m_timer;
};
