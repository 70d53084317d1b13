#pragma once

// Saving a buy group from its dialog into the store: in place over the stored group of the
// same trade date and id, or as a new group with a new number; a group moved to another date
// leaves its old copy marked deleted. UI thread.
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"

class CPolicyGroupManager;
class IPolicyManagerHost;

// The checks first; true when the group was stored (and written). The manager's lists are
// reloaded in every case when there is a host.
[[nodiscard]] bool SaveGroupToManager(SPolicyGroup& group, SBuyGroupForm& form, const SBuyGroupCheckContext& context,
                                      CPolicyGroupManager& store, IPolicyManagerHost* host);
