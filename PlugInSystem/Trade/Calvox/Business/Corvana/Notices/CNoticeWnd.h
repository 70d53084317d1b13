#pragma once

// The frame both pop-up notices share: a borderless top-level window owned by the trading
// view, a grey gradient with a one-pixel frame, a caption strip with the window text and a
// close button, dragged by its caption, placed at the bottom-right corner of its owner's
// client area (beside a modal window that covers that corner), shown above the program's
// windows without ever taking the keyboard, and hidden 60 s after it was last shown (a window timer, so the tests'
// clock drives it). A subclass draws the body. Sizes scale with the host's dpi. UI thread.
#include "Business/Corvana/Notices/INoticeWindow.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <functional>

class QFont;
class QMouseEvent;
class QPainter;

// What the frame is drawn with: the caption strip (5 × 30), the close button's two faces
// (20 × 40, normal above pressed), the caption's font and the lines' font (not owned).
struct SNoticeLook {
    QPixmap captionStrip;
    QPixmap closeFaces;
    const QFont* captionFont = nullptr;
    const QFont* lineFont = nullptr;
    std::function<int()> dpi;
};

class CNoticeWnd : public CWidgetWnd, public INoticeWindow {
public:
    static constexpr UINT_PTR kHideTimer = 100001;
    static constexpr UINT kHideAfterMs = 60'000;

    explicit CNoticeWnd(SNoticeLook look);
    ~CNoticeWnd() override;

    // INoticeWindow
    [[nodiscard]] bool HasWindow() const override { return GetSafeHwnd() != kNullHwnd; }
    bool Create(const std::string& title, int width, int height, HWND owner) override;
    void SetContent(const std::string& text, HWND notifyWindow) override;
    void ShowOnTop() override;
    [[nodiscard]] bool IsShown() const override;
    void MoveToCornerOf(HWND owner, int lift) override;
    void DestroyWindow() override { (void)CWidgetWnd::DestroyWindow(); }

    [[nodiscard]] QRect CaptionRect() const { return m_caption; }
    [[nodiscard]] QRect BodyRect() const { return m_body; }
    [[nodiscard]] QRect CloseRect() const { return m_close; }
    [[nodiscard]] bool ClosePressed() const { return m_closePressed; }
    // s(n): n at 96 dpi at the host's dpi.
    [[nodiscard]] int Scaled(int n) const;

    // The widget's events, handed on.
    void Paint(QPainter& painter);
    void Layout(int width, int height);
    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);

protected:
    // Takes the new content (the widget repaints afterwards when shown).
    virtual void TakeContent(const std::string& text, HWND notifyWindow) = 0;
    virtual void DrawBody(QPainter& painter, const QRect& body) = 0;
    // A move without the button held, at a point of the client area.
    virtual void Hover(const QPoint&) {}
    // A release at a point (after the close button had its say).
    virtual void Released(const QPoint&) {}
    [[nodiscard]] const SNoticeLook& Look() const { return m_look; }

    void OnTimer(UINT_PTR id) override;
    void OnShowWindow(BOOL show, UINT status) override;

private:
    SNoticeLook m_look;
    QRect m_caption;
    QRect m_body;
    QRect m_close;
    bool m_closePressed = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
