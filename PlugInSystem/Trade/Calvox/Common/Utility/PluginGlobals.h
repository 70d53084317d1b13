#pragma once

// The host and the central plug-in's manager as the deliverable that compiles this library
// knows them. The shared helpers that work with "the plug-in's" manager or
// host (the table-request sender, the date and status tests of answer tables, the dpi step of
// the controls) read them here. Each deliverable has its own copy of the static library and so
// its own pair; its IPlugin::Initialize sets them and Uninitialize clears them.
// Set on the UI thread, readable from any thread.
class IMainApp;
class ITradeBusiWndManager;

[[nodiscard]] ITradeBusiWndManager* PluginManager();
void SetPluginManager(ITradeBusiWndManager* manager);

[[nodiscard]] IMainApp* PluginHost();
void SetPluginHost(IMainApp* host);

// The host's dpi (IMainApp::GetDpi), 96 without a host or when it answers 0 or less.
[[nodiscard]] int PluginDpi();

// One pixel of a 96-dpi layout at the host's dpi (integer division, at least 1).
[[nodiscard]] int PluginDpiStep();
