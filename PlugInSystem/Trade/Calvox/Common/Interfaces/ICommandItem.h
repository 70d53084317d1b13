/*
 * Declares the operations by which a plug-in adds commands to a menu tree and is called back for
 * them. A plug-in adds a child to a node and names an ICommandItemProvider as its owner. That
 * owner later gets Callback2 before the enabled state is read, which is the moment to call
 * SetEnabled, and ExecuteCommandItem when the item is chosen. A child is itself an ICommandItem,
 * so the same calls walk the tree at every level.
 */
#pragma once

// A node of a tree of command items (query id 2): the trading screen's owner-drawn menus, to
// which plug-ins add their commands. Called by position; the reserved operations keep their
// places and arguments.
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Interfaces/IGeneric.h"
#include "Common/Interfaces/SCommandItemInfo.h"
#include "Platform/Win32Types.h"

#include <cstdint>

class ICommandItem : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;                                                 // 0
    virtual int Reserved01() = 0;                                                              // 1: 0
    virtual int GetSubItemCount() = 0;                                                         // 2
    virtual ICommandItem* GetSubItem(int index) = 0;                                           // 3
    // Asks with the owner as well as the id; a node gives the same two values back through
    // GetOwner and GetId.
    virtual ICommandItem* FindSubItem(int id, ICommandItemProvider* owner) = 0;                // 4
    // The info record is passed by value, so its size and layout are part of the call: a caller
    // built with a different SCommandItemInfo would hand over a different argument list.
    virtual ICommandItem* AddSubItem(SCommandItemInfo info, ICommandItemProvider* owner) = 0;  // 5
    virtual void Reserved06(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                  // 6
    virtual void Reserved07() = 0;                                                             // 7
    virtual int Reserved08() = 0;                                                              // 8: 0
    virtual void Reserved09(std::intptr_t) = 0;                                                // 9
    virtual int Reserved10() = 0;                                                              // 10: 0
    virtual BOOL SetText(const char* text) = 0;                                                // 11
    virtual int Reserved12() = 0;                                                              // 12: 0
    virtual void SetEnabled(BOOL enabled) = 0;                                                 // 13
    // Works on storage the caller supplies, so size must not exceed the real capacity of buffer.
    virtual int GetText(char* buffer, int size) = 0;                                           // 14
    virtual void Reserved15(std::intptr_t) = 0;                                                // 15
    virtual BOOL IsEnabled() = 0;                                                              // 16
    virtual void Reserved17(std::intptr_t) = 0;                                                // 17
    virtual int Reserved18() = 0;                                                              // 18: 0
    virtual int Reserved19(std::intptr_t, std::intptr_t) = 0;                                  // 19: 0
    virtual void Reserved20(std::intptr_t) = 0;                                                // 20
    virtual void Reserved21(std::intptr_t, std::intptr_t) = 0;                                 // 21
    virtual void Reserved22(std::intptr_t, std::intptr_t) = 0;                                 // 22
    virtual int Reserved23() = 0;                                                              // 23: 0
    virtual void Reserved24(std::intptr_t) = 0;                                                // 24
    virtual void SetId(int id) = 0;                                                            // 25
    virtual int GetId() = 0;                                                                   // 26
    virtual ICommandItemProvider* GetOwner() = 0;                                              // 27
    virtual void Reserved28(std::intptr_t) = 0;                                                // 28
    virtual int Reserved29() = 0;                                                              // 29: 0
    virtual void Reserved30(std::intptr_t) = 0;                                                // 30
    virtual void Reserved31() = 0;                                                             // 31

protected:
    // Non-virtual, so it takes no place in the table after position 31, and protected, so a
    // plug-in cannot delete a node through this interface.
    ~ICommandItem() = default;
};
