#pragma once

// Scrolls the children of a form whose content is larger than its window: scroll bars at the
// window's right and bottom edges, line, page and thumb commands, and the mouse wheel.
#include "Platform/Win32Types.h"

#include <utility>

class CWnd;
class QScrollBar;

class CFormScrollHelper {
public:
    CFormScrollHelper() = default;
    ~CFormScrollHelper();
    CFormScrollHelper(const CFormScrollHelper&) = delete;
    CFormScrollHelper& operator=(const CFormScrollHelper&) = delete;

    void Attach(CWnd* window);
    void Detach();
    void SetDisplaySize(int width, int height);
    [[nodiscard]] std::pair<int, int> GetScrollPos() const { return {m_h.position, m_v.position}; }
    // The visible extent of each direction that scrolls, 0 for one that does not.
    [[nodiscard]] std::pair<int, int> GetPageSize() const { return {m_h.page, m_v.page}; }

    // From the window's handlers of the same names. position is the thumb's tracking position.
    void OnHScroll(UINT code, UINT position);
    void OnVScroll(UINT code, UINT position);
    BOOL OnMouseWheel(UINT flags, short delta);
    void OnSize(UINT type, int cx, int cy);

    // The system's "lines per wheel notch"; -1 scrolls a page per notch. Tests set it.
    static void SetWheelScrollLines(int lines);

private:
    struct Axis {
        int page = 0;     // visible extent, 0 when the axis does not scroll
        int display = 0;  // content extent
        int position = 0;
    };
    void UpdateScrollBars();
    [[nodiscard]] static int UpdateAxis(Axis& axis, int usable);
    [[nodiscard]] static int ScrollAxis(Axis& axis, UINT code, UINT position);
    void MoveContent(int dx, int dy);
    void SyncBars();

    CWnd* m_window = nullptr;
    Axis m_h;
    Axis m_v;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
};
