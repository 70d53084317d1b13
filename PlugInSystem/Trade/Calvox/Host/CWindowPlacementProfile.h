#pragma once

// The main frame's placement in the user's profile: nine integers in the registry store under
// "Software\<company>\<title>\Ostrel". Saved when the frame is destroyed, restored once after
// the login.
#include "Host/WindowPlacement.h"

#include <optional>
#include <string>

class CWindowPlacementProfile {
public:
    // The application title under which the profile lies, and the placement's section.
    static constexpr const char* kApplicationTitle = "交易客户端";
    static constexpr const char* kSection = "Ostrel";
    // Sizes above this are not a real window's; the frame is then left as it is.
    static constexpr int kMaxPlausibleSize = 100000;

    explicit CWindowPlacementProfile(const std::string& companyName);

    [[nodiscard]] const std::string& Key() const { return m_key; }

    // The stored values; missing ones take their defaults (0, the bottom-right corner 800, 600).
    [[nodiscard]] WindowPlacement Load() const;
    // Writes the placement, showCmd as 1 when the window is visible and 0 when not.
    bool Save(const WindowPlacement& placement, bool visible) const;

    // What to apply to a frame whose placement is current: nothing when the current restored
    // size is not plausible; for a frame without a sizing border the stored rectangle keeps
    // its corner but takes the current size.
    [[nodiscard]] static std::optional<WindowPlacement>
    PlacementToApply(const WindowPlacement& current, const WindowPlacement& stored, bool hasSizingBorder);

private:
    std::string m_key;
};
