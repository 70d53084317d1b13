#pragma once

// The deal notice ("成交回报"): its lines one under the other on the notice frame.
#include "Business/Corvana/Notices/CNoticeWnd.h"

#include <string>
#include <vector>

class CMessageWnd final : public CNoticeWnd {
public:
    explicit CMessageWnd(SNoticeLook look) : CNoticeWnd(std::move(look)) {}

    [[nodiscard]] const std::vector<std::string>& Lines() const { return m_lines; }
    // Where line index is drawn.
    [[nodiscard]] QRect LineRect(int index) const;

protected:
    void TakeContent(const std::string& text, HWND notifyWindow) override;
    void DrawBody(QPainter& painter, const QRect& body) override;

private:
    std::vector<std::string> m_lines;
};
