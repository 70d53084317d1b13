#pragma once

// What the conditional-order view holds of the server's lists, as the group store reads it to
// check and merge its groups. The view implements it; while no view exists the store has none.
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"

#include <cstdint>
#include <optional>
#include <vector>

class IPolicyServerLists {
public:
    virtual ~IPolicyServerLists() = default;

    // The group-list record of a group id; nothing for id 0 or a group the server list lacks.
    [[nodiscard]] virtual std::optional<STavroPolicyGroupGetListAItem> ServerGroup(std::int32_t groupId) const = 0;
    // The status records held for a group id, by policy id.
    [[nodiscard]] virtual std::vector<STavroPolicyStatusItem> PolicyStatuses(std::int32_t groupId) const = 0;
};
