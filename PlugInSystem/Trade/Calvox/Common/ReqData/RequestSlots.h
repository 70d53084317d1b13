#pragma once

// Letting go of requests a window keeps the ids of in slots of its own. UI thread.
#include "Common/Interfaces/ITradeBusiWndManager.h"

#include <initializer_list>

// Cancels what is still out under the slots, each of which is 0 after; nothing without a
// manager, which no request went out through. The manager leaves the caller's id as it is: a slot
// that kept a cancelled id would take an answer that can no longer come for one that may.
inline void CancelRequestSlots(ITradeBusiWndManager* manager, std::initializer_list<unsigned*> requestSlots)
{
    if (manager == nullptr)
        return;
    for (unsigned* slot : requestSlots)
        if (*slot != 0) {
            manager->CancelRequest(slot);
            *slot = 0;
        }
}
