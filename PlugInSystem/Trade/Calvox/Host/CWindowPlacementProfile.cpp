/*
 * Keeps a window placement as separate integers under one registry key and works out what may be
 * applied to a live frame. Load and Save share the key built in the constructor and must use the
 * same value names, or a saved value would come back as its default. PlacementToApply touches no
 * storage: it combines the loaded placement with the frame's current one and may answer that
 * nothing should be applied.
 */
#include "Host/CWindowPlacementProfile.h"

#include "Platform/RegistryStore.h"

#include <cstdint>

namespace {

constexpr int kDefaultRight = 800;
constexpr int kDefaultBottom = 600;

// Profile integers are stored as 32-bit values; positions may be negative.
int ReadInt(const std::string& key, const char* name, int defaultValue)
{
    const auto value = plat::RegGetDword(key, name);
    // The unsigned stored value is read back as signed, so 0xFFFFFFF8 becomes -8; a missing value
    // gives the default, which differs from a stored 0.
    return value ? static_cast<int>(static_cast<std::int32_t>(*value)) : defaultValue;
}

bool WriteInt(const std::string& key, const char* name, LONG value)
{
    return plat::RegSetDword(key, name, static_cast<std::uint32_t>(value));
}

}  // namespace

// The company name is part of the path, so a different name leads to a separate profile; for a
// company "A" the key is "Software\A\交易客户端\Ostrel".
CWindowPlacementProfile::CWindowPlacementProfile(const std::string& companyName)
    : m_key("Software\\" + companyName + "\\" + kApplicationTitle + "\\" + kSection)
{
}

WindowPlacement CWindowPlacementProfile::Load() const
{
    WindowPlacement p;
    p.showCmd = static_cast<UINT>(ReadInt(m_key, "showCmd", 0));
    p.ptMinPosition.x = ReadInt(m_key, "ptMinPosition.x", 0);
    p.ptMinPosition.y = ReadInt(m_key, "ptMinPosition.y", 0);
    p.ptMaxPosition.x = ReadInt(m_key, "ptMaxPosition.x", 0);
    p.ptMaxPosition.y = ReadInt(m_key, "ptMaxPosition.y", 0);
    p.rcNormalPosition.left = ReadInt(m_key, "rcNormalPosition.left", 0);
    p.rcNormalPosition.top = ReadInt(m_key, "rcNormalPosition.top", 0);
    p.rcNormalPosition.right = ReadInt(m_key, "rcNormalPosition.right", kDefaultRight);
    p.rcNormalPosition.bottom = ReadInt(m_key, "rcNormalPosition.bottom", kDefaultBottom);
    return p;
}

bool CWindowPlacementProfile::Save(const WindowPlacement& p, bool visible) const
{
    bool ok = WriteInt(m_key, "ptMinPosition.x", p.ptMinPosition.x);
    // The write stands before "&& ok" here and below so that it runs even after an earlier
    // failure; the other way round, one failed value would skip all the rest.
    ok = WriteInt(m_key, "ptMinPosition.y", p.ptMinPosition.y) && ok;
    ok = WriteInt(m_key, "ptMaxPosition.x", p.ptMaxPosition.x) && ok;
    ok = WriteInt(m_key, "ptMaxPosition.y", p.ptMaxPosition.y) && ok;
    ok = WriteInt(m_key, "rcNormalPosition.left", p.rcNormalPosition.left) && ok;
    ok = WriteInt(m_key, "rcNormalPosition.top", p.rcNormalPosition.top) && ok;
    ok = WriteInt(m_key, "rcNormalPosition.right", p.rcNormalPosition.right) && ok;
    ok = WriteInt(m_key, "rcNormalPosition.bottom", p.rcNormalPosition.bottom) && ok;
    // The placement's own showCmd is not stored; only the visible flag decides this value.
    return WriteInt(m_key, "showCmd", visible ? 1 : 0) && ok;
}

std::optional<WindowPlacement> CWindowPlacementProfile::PlacementToApply(const WindowPlacement& current,
                                                                         const WindowPlacement& stored,
                                                                         bool hasSizingBorder)
{
    const LONG width = current.rcNormalPosition.right - current.rcNormalPosition.left;
    const LONG height = current.rcNormalPosition.bottom - current.rcNormalPosition.top;
    // The check looks at the current size, not the stored one; a width of exactly 100000 still
    // passes.
    if (width <= 0 || height <= 0 || width > kMaxPlausibleSize || height > kMaxPlausibleSize)
        return std::nullopt;
    WindowPlacement apply = stored;
    RECT& rc = apply.rcNormalPosition;
    // Without a sizing border the size must not change. With a current size of 1000 by 700 and a
    // stored rectangle (50, 40, 850, 640), the result is (50, 40, 1050, 740). With a border the
    // stored rectangle is taken unchanged.
    if (!hasSizingBorder && (rc.right - rc.left != width || rc.bottom - rc.top != height)) {
        rc.right = rc.left + width;
        rc.bottom = rc.top + height;
    }
    return apply;
}
