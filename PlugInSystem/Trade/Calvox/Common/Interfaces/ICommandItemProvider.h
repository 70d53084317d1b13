#pragma once

// A plug-in object that adds command items (query id 3). Called by position:
//   0 QueryInterface, 1 Callback1, 2 Callback2, 3 ExecuteCommandItem.
#include "Common/Interfaces/IGeneric.h"

class ICommandItem;

class ICommandItemProvider : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    // Does nothing in every plug-in.
    virtual void Callback1(void* unused) = 0;
    // Called for an item before its enabled state is read.
    virtual void Callback2(ICommandItem* item) = 0;
    // The investor chose an item the plug-in added.
    virtual void ExecuteCommandItem(ICommandItem* item) = 0;

protected:
    ~ICommandItemProvider() = default;
};
