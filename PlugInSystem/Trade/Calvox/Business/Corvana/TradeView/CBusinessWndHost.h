#pragma once

// The trading view's one active business window: it makes a fresh instance from a prototype
// for every opening (never reusing one), creates its window under the view, places, shows and
// hides it, hands it messages and answers, and closes it when another opens or the view goes.
// UI thread.
#include "Platform/Win32Types.h"

class CWnd;
class QRect;
class IView;
class ITradeBusiWnd;
struct TradeEventRecord;

class CBusinessWndHost {
public:
    enum class OpenOutcome { Shown, CreateFailed, NoInstance };

    explicit CBusinessWndHost(IView& view) : m_view(view) {}
    ~CBusinessWndHost();
    CBusinessWndHost(const CBusinessWndHost&) = delete;
    CBusinessWndHost& operator=(const CBusinessWndHost&) = delete;

    [[nodiscard]] ITradeBusiWnd* Active() const { return m_active; }
    // The active window's live window; null without one.
    [[nodiscard]] CWnd* ActiveWindow() const;

    // Makes the new instance active, creating its window unless it has one, and shows it in
    // area (hidden when hidden is set). A failed creation closes the instance and leaves none.
    OpenOutcome Open(ITradeBusiWnd* prototype, const QRect& area, bool hidden);
    // Gives the keyboard to the active window's first field the investor types into, so that the
    // investor types into a window just opened without a click. Only to a shown window (none, or a
    // hidden one, takes nothing) and only while the main window has the keyboard and no modal
    // dialog runs, so that a window opened while the investor is elsewhere, or under a dialog,
    // takes it from nobody; a field of the window that has it already keeps it.
    void GiveKeyboardToFirstField();
    void CloseActive();

    void Place(const QRect& area);
    void Show(bool show);
    void Refresh();
    void PreTranslateMessage(MSG* msg);

    // Sends or posts to the active window's window; nothing (0, FALSE) without one.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Post(UINT message, WPARAM wParam, LPARAM lParam);
    // The answer as a relay packet with "WM_RECVPACKET_MESSAGE" (wParam 0); the packet lives
    // only during the call. False when there is no active window to take it.
    bool RelayAnswer(const TradeEventRecord& record);

private:
    IView& m_view;
    ITradeBusiWnd* m_active = nullptr;
};
