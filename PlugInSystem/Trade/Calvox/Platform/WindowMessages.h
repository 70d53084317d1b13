#pragma once

// Messages between windows, threads and deliverables.
// - Registered messages: the same name gives the same id in every deliverable of the process
//   (ids from 0xC000), whichever registers it first.
// - PostMessage queues a message for the window's thread, from any thread.
// - SendMessage calls the window procedure at once on the window's own thread; from another
//   thread it blocks until that thread has handled the message (while blocked, messages sent
//   to the calling thread's own windows are still handled, so two threads sending to each
//   other do not deadlock).
// A message to a handle that is no longer a live window is dropped; nothing is dereferenced.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <string>
#include <vector>

namespace plat {

// any thread
[[nodiscard]] PLATFORM_API UINT RegisterWindowMessage(const char* name);
// The name a registered id stands for, or "" (for diagnostics and the local endpoint).
[[nodiscard]] PLATFORM_API std::string RegisteredMessageName(UINT id);

// any thread
PLATFORM_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
PLATFORM_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
[[nodiscard]] PLATFORM_API bool IsWindow(HWND hwnd);

// UI thread: the top-level windows of the calling thread, in creation order.
[[nodiscard]] PLATFORM_API std::vector<HWND> TopLevelWindows();

// UI thread: delivers what is already queued for the calling thread (posted messages, due
// timers) and returns; never waits.
PLATFORM_API void ProcessPendingMessages();

// UI thread: ends the thread's message loop with the exit code.
PLATFORM_API void PostQuitMessage(int exitCode);

}  // namespace plat
