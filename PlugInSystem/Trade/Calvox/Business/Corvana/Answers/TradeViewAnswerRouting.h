#pragma once

// What the trading view does with every "WM_KYVERN_EVENT" record before anything else, since
// the central object's own requests all name the view's window as reply window: the record is
// offered to the central object (CCorvanaObject::OnKyvernEvent), then answers are routed to the
// handlers of the post-login downloads:
// - a text answer (2015) to a pending dictionary request → HandleDictionaryAnswer;
// - a text answer to a pending rights request → HandleShareholderRights;
// - a text answer to the view's own system-status request (its status slot, cleared here) →
//   OnSystemStatusAnswer with the parsed table;
// - every code-table answer (503) → OnCodeTableAnswer.
// TRUE when the record was taken here; the view relays the others to the active business
// window. UI thread.
#include "Platform/Win32Types.h"

class CCorvanaObject;
struct TradeEventRecord;

// statusSlot: the view's id slot of its system-status request (may be null).
BOOL RouteCentralAnswer(CCorvanaObject& central, const TradeEventRecord* record, unsigned* statusSlot);
