#pragma once

// The three pointers every window of the plug-in reads: the plug-in object, the host and the
// central plug-in's manager. IPlugin::Initialize sets them (the object and the host before
// any check), IPlugin::Uninitialize clears the object. Set on the UI thread, readable from
// any thread.
class CPentrixObject;
class IMainApp;
class ITradeBusiWndManager;

[[nodiscard]] CPentrixObject* PentrixObject();
[[nodiscard]] IMainApp* PentrixHost();
[[nodiscard]] ITradeBusiWndManager* PentrixManager();

void SetPentrixObject(CPentrixObject* object);
void SetPentrixHost(IMainApp* host);
void SetPentrixManager(ITradeBusiWndManager* manager);
