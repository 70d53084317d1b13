#pragma once

// Which groups the one-key operations dialog lists in each mode, which of them can be ticked
// and which ticked group gives the confirm button something to do. Plain tests on one group,
// the submit dates and the server clock; the dialog applies them.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyTexts.h"

class IBuyItemLookups;

struct SOneKeyContext {
    const IBuyItemLookups* lookups = nullptr;  // submit dates, open state, server clock
    const CPolicyGroupManager* store = nullptr;
    SManagerFilter filter;  // the manager's, for the delete list
};

[[nodiscard]] bool OneKeyListed(EOneKeyMode mode, const SPolicyGroup& group, const SOneKeyContext& context);
[[nodiscard]] bool OneKeySelectable(EOneKeyMode mode, const SPolicyGroup& group, const SOneKeyContext& context);
// A ticked group without a result yet that the mode's run would act on (not the delete mode,
// whose button only needs a listed group).
[[nodiscard]] bool OneKeyQualifies(EOneKeyMode mode, const SPolicyGroup& group, const SOneKeyContext& context);
// Stopped without trades and not refused a restart: the server lets it be deleted.
[[nodiscard]] bool OneKeyStoppedClean(const SPolicyGroup& group);
// A finished group: a buy group by its traded share, a sell group when its first order is sold.
[[nodiscard]] bool OneKeyGroupFinished(const SPolicyGroup& group);
