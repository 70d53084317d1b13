#pragma once

// The session's two "宋体" fonts, made for the host's dpi at Initialize. UI thread.
class QFont;

class ISessionFonts {
public:
    // 12 and 14 × dpi / 96 pixels; null before Initialize.
    [[nodiscard]] virtual const QFont* SmallFont() const = 0;
    [[nodiscard]] virtual const QFont* NormalFont() const = 0;

protected:
    ~ISessionFonts() = default;
};
