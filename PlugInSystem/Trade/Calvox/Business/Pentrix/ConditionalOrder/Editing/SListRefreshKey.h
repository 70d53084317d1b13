#pragma once

// The group a sell list selects after the sell-condition editor saved it: the record posted
// with "WM_LISTCTRL_NEED_REFRESHDATA", owned by the message and freed after it was handled.
#include <cstdint>

struct SListRefreshKey {
    std::uint32_t groupId = 0;
    std::uint32_t tradeDate = 0;
};
static_assert(sizeof(SListRefreshKey) == 8, "the refresh record is eight bytes");
