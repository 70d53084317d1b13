#pragma once

// The pop-up notices of the session, made on first use and kept until the plug-in goes: order
// and deal notices, and the update notice. They sit at the bottom-right corner of the trading
// view. A notice that comes while another is on screen gets a pop-up of its own stacked above
// it (up to kMostNotices; past that the one shown longest ago takes the new text), so two
// fills in a row are two pop-ups. A pop-up closed or hidden when its time ran out takes the
// next notice and is not shown again before it. The windows come from a factory the trading
// screen installs. UI thread only.
#include "Platform/Win32Types.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class INoticeWindow;

class CNoticePopups {
public:
    enum class Kind { Notice, Update };
    using WindowFactory = std::function<std::unique_ptr<INoticeWindow>(Kind kind)>;

    // Both at 96 dpi; the host's dpi scales them.
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 210;
    static constexpr std::size_t kMostNotices = 4;

    // dpi: the host's screen resolution (0 or less: 96); owner: the trading view's window.
    CNoticePopups(std::function<int()> dpi, std::function<HWND()> owner);
    ~CNoticePopups();
    CNoticePopups(const CNoticePopups&) = delete;
    CNoticePopups& operator=(const CNoticePopups&) = delete;

    void SetWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }

    // title and text: UTF-8; null is empty.
    void ShowMessageWnd(const char* title, const char* text);
    void ShowUpdateMessageWnd(HWND notifyWindow, const char* title, const char* text);
    // The pop-up of that kind, once made (it may have no window).
    // For notices the one that took the last notice.
    [[nodiscard]] INoticeWindow* Window(Kind kind) const
    {
        return kind == Kind::Update ? m_update.get() : m_lastNotice;
    }
    // The notice pop-ups made so far, from the corner up.
    [[nodiscard]] std::vector<INoticeWindow*> NoticeWindows() const;
    // Destroys both windows and forgets them (end of session).
    void DestroyAll();

    // A length at 96 dpi at the host's dpi: length × dpi / 96, truncated.
    [[nodiscard]] static int Scaled(int length, int dpi);

private:
    void Show(std::unique_ptr<INoticeWindow>& window, Kind kind, const char* title, const char* text, HWND notifyWindow,
              int lift);
    // The notice slot the next notice takes.
    [[nodiscard]] std::size_t FreeNoticeSlot();

    std::function<int()> m_dpi;
    std::function<HWND()> m_owner;
    WindowFactory m_factory;
    // Each notice slot with the sequence number of its last showing.
    std::vector<std::pair<std::unique_ptr<INoticeWindow>, unsigned long long>> m_notices;
    INoticeWindow* m_lastNotice = nullptr;
    unsigned long long m_shown = 0;
    std::unique_ptr<INoticeWindow> m_update;
};
