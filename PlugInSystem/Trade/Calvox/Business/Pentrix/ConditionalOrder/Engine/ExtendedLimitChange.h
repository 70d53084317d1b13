#pragma once

// A submitted stock sell group whose extended fall-back limits were changed locally: the server
// takes the change as the entry's order cancelled and a second segment added. These are the
// steps every window that sends such a change shares. UI thread.
#include "Platform/Win32Types.h"

#include <string>

class CPolicyGroupManager;
class CRichesOrderManagerEx;
class SPolicyGroup;

// The entry's state character once its order is cancelled.
inline constexpr BYTE kExtendedEntryCancelled = 40;

// One look, a second after the last, at the order being replaced: while the server holds it
// neither stopped nor cancelled and a cancel is not confirmed, the group's status is asked for
// again; once it is, the item's policies are added again, the first time only (added). False
// with the text when a request could not be sent.
[[nodiscard]] bool LookAtReplacedOrder(CRichesOrderManagerEx& orders, const CPolicyGroupManager& store,
                                       const SPolicyGroup& group, WORD policyId, bool& added, std::string& text);

// Once the add is answered the second segments become the entries' own (policy id and time
// limit). True when an entry changed.
bool ApplySecondSegments(SPolicyGroup& group);
