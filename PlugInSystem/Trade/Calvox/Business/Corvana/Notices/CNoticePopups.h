#pragma once

// The two pop-up notices of the session, made on first use and kept until the plug-in goes:
// order and deal notices, and the update notice. Both sit at the bottom-right corner of the
// trading view. The windows come from a factory the trading screen installs. UI thread only.
#include "Platform/Win32Types.h"

#include <functional>
#include <memory>

class INoticeWindow;

class CNoticePopups {
public:
    enum class Kind { Notice, Update };
    using WindowFactory = std::function<std::unique_ptr<INoticeWindow>(Kind kind)>;

    // Both at 96 dpi; the host's dpi scales them.
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 210;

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
    [[nodiscard]] INoticeWindow* Window(Kind kind) const
    {
        return kind == Kind::Update ? m_update.get() : m_notice.get();
    }
    // Destroys both windows and forgets them (end of session).
    void DestroyAll();

    // A length at 96 dpi at the host's dpi: length × dpi / 96, truncated.
    [[nodiscard]] static int Scaled(int length, int dpi);

private:
    void Show(std::unique_ptr<INoticeWindow>& window, Kind kind, const char* title, const char* text,
              HWND notifyWindow);

    std::function<int()> m_dpi;
    std::function<HWND()> m_owner;
    WindowFactory m_factory;
    std::unique_ptr<INoticeWindow> m_notice;
    std::unique_ptr<INoticeWindow> m_update;
};
