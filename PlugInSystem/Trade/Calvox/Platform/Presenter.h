#pragma once

#include "Platform/IPresenter.h"
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <string>

namespace plat {

[[nodiscard]] PLATFORM_API IPresenter& Presenter();
// nullptr reinstalls the real presenter. The caller keeps ownership.
PLATFORM_API void SetPresenter(IPresenter* presenter);

// UI thread.
PLATFORM_API int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
// The program's own box: the caption is the program's title.
PLATFORM_API int AfxMessageBox(const std::string& text, UINT type = MB_OK);
PLATFORM_API void SetProgramTitle(const std::string& title);
[[nodiscard]] PLATFORM_API std::string ProgramTitle();

}  // namespace plat
