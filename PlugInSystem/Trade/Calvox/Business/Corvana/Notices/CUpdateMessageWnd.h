#pragma once

// The update notice ("升级提示"): each line a link in blue underlined text with the hand cursor
// over it; a click on one tells the notification window with "WM_USER_CLICK_SETUP_UPDATE".
#include "Business/Corvana/Notices/CNoticeWnd.h"

#include <QFont>

#include <string>
#include <vector>

class CUpdateMessageWnd final : public CNoticeWnd {
public:
    // A link line and where it was last drawn (empty before the first painting).
    struct STipInfo {
        std::string text;  // at most 255 bytes
        QRect click;
    };

    explicit CUpdateMessageWnd(SNoticeLook look);

    [[nodiscard]] const std::vector<STipInfo>& Tips() const { return m_tips; }
    [[nodiscard]] HWND NotifyWindow() const { return m_notify; }
    [[nodiscard]] const QFont& LinkFont() const { return m_linkFont; }

protected:
    void TakeContent(const std::string& text, HWND notifyWindow) override;
    void DrawBody(QPainter& painter, const QRect& body) override;
    void Hover(const QPoint& at) override;
    void Released(const QPoint& at) override;

private:
    std::vector<STipInfo> m_tips;
    HWND m_notify = kNullHwnd;
    QFont m_linkFont;
};
