#pragma once

// The three pointers every window of the plug-in reads: the plug-in object, the host and the
// central plug-in's manager. IPlugin::Initialize sets them (the object and the host before
// any check), IPlugin::Uninitialize clears the object. Set on the UI thread, readable from
// any thread.
#include <QFont>

#include <optional>

class IPentrixServices;
class IMainApp;
class ITradeBusiWndManager;

[[nodiscard]] IPentrixServices* PentrixObject();
[[nodiscard]] IMainApp* PentrixHost();
[[nodiscard]] ITradeBusiWndManager* PentrixManager();

// The host's main window, disabled while a progress window or a modal order dialog runs;
// false without one.
bool EnableMainWindow(bool enable);
// The order forms' label font of the plug-in's object; none before Initialize.
[[nodiscard]] std::optional<QFont> PentrixFormFont();

void SetPentrixObject(IPentrixServices* object);
void SetPentrixHost(IMainApp* host);
void SetPentrixManager(ITradeBusiWndManager* manager);
