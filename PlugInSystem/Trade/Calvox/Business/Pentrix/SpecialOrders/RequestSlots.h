#pragma once

// What the special order windows that keep their own request ids share. UI thread.
#include "Common/Interfaces/ITradeBusiWndManager.h"

#include <initializer_list>

// Cancels what is still out under the slots, each of which is 0 after; nothing without a
// manager, which no request went out through.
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
