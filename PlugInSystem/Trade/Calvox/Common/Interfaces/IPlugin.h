#pragma once

// The plug-in object that a plug-in's DllGetPluginObject hands the host. Other deliverables
// call it by position, so the order of the operations is part of the contract:
//   0 QueryInterface, 1 Reserved, 2 GetEventList, 3 Initialize, 4 OnHostEvent,
//   5 Uninitialize, 6 the deleting destructor.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

class IMainApp;

class IPlugin : public IGeneric {
public:
    // 0 and 1: this IPlugin; further ids as the plug-in offers them; unknown ids: null.
    void* QueryInterface(int id) override = 0;
    // Every plug-in answers 0; the host never calls it.
    virtual int Reserved() = 0;
    // A zero-terminated array of the host events the plug-in wants.
    virtual const int* GetEventList() = 0;
    // 0 refuses: the host then uninitialises and unloads the plug-in.
    virtual BOOL Initialize(IMainApp* host) = 0;
    // Once for each occurrence of the event in the event list.
    virtual void OnHostEvent(int event) = 0;
    // Frees everything the plug-in made and deletes the object; the host never touches it again.
    virtual void Uninitialize() = 0;
    // Used only by the library that made the object (DllGetPluginObject refusing an id).
    virtual ~IPlugin() = default;
};

// The export every plug-in library has: kind 1 creates a plug-in object and answers its
// QueryInterface(id) (deleting the object again when that is null); any other kind: null.
extern "C" {
using DllGetPluginObjectFunction = void* (*)(int kind, int id);
}
inline constexpr const char* kDllGetPluginObjectName = "DllGetPluginObject";
inline constexpr int kPluginObjectKindCreate = 1;
