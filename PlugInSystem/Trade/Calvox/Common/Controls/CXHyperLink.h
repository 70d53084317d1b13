#pragma once

// A hyperlink label: blue, purple once visited, red while hovered, underlined while hovered
// (or always, or never), with a hand cursor and the address as its tooltip. A click opens the
// address through the platform's launcher, with the address as one argument and never through
// a shell; only http, https and mailto addresses are opened. The parent window can be told of
// clicks ("WM_XHYPERLINK_CLICKED", wParam the control id). UI thread.
#include "Common/Controls/CParentNotifier.h"
#include "Common/Controls/ColorRef.h"
#include "Platform/Win32Types.h"

#include <QLabel>

#include <functional>
#include <optional>
#include <string>

class CWidgetWnd;

class CXHyperLink : public QLabel {
    Q_OBJECT

public:
    enum Underline { UnderlineHover = -1, UnderlineNever = 0, UnderlineAlways = 1 };

    // How a link is opened: true when the address went to a program that shows it.
    using Opener = std::function<bool(const std::string& url)>;

    explicit CXHyperLink(QWidget* parent = nullptr);
    ~CXHyperLink() override;

    // Registers the link under id in its window, which then receives its notices.
    void SubclassDlgItem(int id, CWidgetWnd* parent);

    // Stores the address; an empty text shows it. The label takes its text's size.
    void SetURL(const std::string& url);
    [[nodiscard]] const std::string& URL() const { return m_url; }
    void SetUnderline(Underline mode);
    void SetVisited(bool visited);
    [[nodiscard]] bool IsVisited() const { return m_visited; }
    void SetColors(COLORREF link, COLORREF visited, COLORREF hover);
    // A colour filled behind the text; none shows the parent's background.
    void SetBackground(std::optional<COLORREF> color);
    void SetNotifyParent(bool notify) { m_notifyParent = notify; }
    // Without it a click only counts as a visit.
    void SetOpenOnClick(bool open) { m_openOnClick = open; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }
    void SetShowToolTip(bool show);

    // Opens an http, https or mailto address with the desktop's opener; false for any other
    // address or when the opener cannot be started.
    [[nodiscard]] static bool OpenWithDesktop(const std::string& url);
    [[nodiscard]] static bool IsOpenableAddress(const std::string& url);
    // Tests replace the opener; an empty one goes back to OpenWithDesktop.
    static void SetOpener(Opener opener);

    // What a click does: open (when set), mark visited or beep, tell the parent.
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyLook();
    void FitToText();

    COLORREF m_linkColor = 0xEE0000;
    COLORREF m_visitedColor = 0x8B1A55;
    COLORREF m_hoverColor = 0x0000FF;
    std::optional<COLORREF> m_background;
    bool m_hover = false;
    bool m_visited = false;
    Underline m_underline = UnderlineHover;
    bool m_autoSize = true;
    std::string m_url;
    bool m_openOnClick = true;
    bool m_notifyParent = false;
    bool m_showToolTip = true;
    CParentNotifier m_notifier;
};
