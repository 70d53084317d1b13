#pragma once

// What a block of the registered-message vocabulary turns into. A block header lists each name
// once, as X(name), in a list macro, and hands the list to CALVOX_DEFINE_MESSAGE_BLOCK, which
// makes of every name
//   MessageName::name  its text, the name exactly as written: peers match it to the letter,
//                      misspellings included;
//   ::name             the number the platform gave that text, registered when the including
//                      deliverable loads.
// The platform gives equal texts equal numbers process-wide, so every deliverable that includes
// a block agrees with the others on its numbers without shared constants. Within a deliverable
// the names are registered in the order of the list.
#include "Platform/Win32Types.h"
#include "Platform/WindowMessages.h"

#define CALVOX_MESSAGE_TEXT(name) inline constexpr const char* name = #name;
#define CALVOX_MESSAGE_NUMBER(name) inline const UINT name = plat::RegisterWindowMessage(MessageName::name);

#define CALVOX_DEFINE_MESSAGE_BLOCK(LIST)                                                                              \
    namespace MessageName {                                                                                            \
    LIST(CALVOX_MESSAGE_TEXT)                                                                                          \
    }                                                                                                                  \
    LIST(CALVOX_MESSAGE_NUMBER)
