#pragma once

#include "Platform/IPresenter.h"
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <string>
#include <vector>

namespace plat {

// The installed presenter, else the default one: the widgets library's real boxes when it is
// loaded, else one that answers every box with its default button and logs its text.
[[nodiscard]] PLATFORM_API IPresenter& Presenter();
// Installs a presenter (tests); nullptr goes back to the default. The caller keeps ownership.
PLATFORM_API void SetPresenter(IPresenter* presenter);
// The widgets library makes its presenter the default when it loads; nullptr goes back to
// answering without asking. The previous default.
PLATFORM_API IPresenter* SetDefaultPresenter(IPresenter* presenter);

// The answers a box of this MB_ type offers, in order, and the one it offers first.
[[nodiscard]] PLATFORM_API std::vector<int> MessageBoxButtons(UINT type);
[[nodiscard]] PLATFORM_API int DefaultButton(UINT type);

// UI thread.
PLATFORM_API int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
// The program's own box: the caption is the program's title.
PLATFORM_API int AfxMessageBox(const std::string& text, UINT type = MB_OK);
PLATFORM_API void SetProgramTitle(const std::string& title);
[[nodiscard]] PLATFORM_API std::string ProgramTitle();

}  // namespace plat
