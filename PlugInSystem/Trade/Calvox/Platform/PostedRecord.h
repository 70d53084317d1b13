#pragma once

// A posted message that carries a record of its own: lParam points to the record while the
// receiver handles the message, and the record is freed after that, or with the message when
// it is dropped (the window went, its thread ended). Never a leak, never a dangling pointer,
// whatever becomes of the receiver. any thread
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <memory>

namespace plat {

PLATFORM_API BOOL PostMessageWithRecord(HWND hwnd, UINT message, WPARAM wParam, std::shared_ptr<const void> record);

}  // namespace plat
