#pragma once

// Where things are: the program folder (the executable's folder; plug-ins, Settings/ and the
// per-account data live below it) and the user's own folders (the registry store, per-user
// secrets, crash reports). Paths use '/', folder paths end with '/'.
#include "Platform/PlatformApi.h"

#include <string>

namespace plat {

// The executable's folder, ending with '/'.
[[nodiscard]] PLATFORM_API std::string ProgramFolder();

// $XDG_CONFIG_HOME/Calvox/ (default ~/.config/Calvox/), created on first use with mode 0700.
[[nodiscard]] PLATFORM_API std::string UserConfigFolder();

// $XDG_DATA_HOME/ (default ~/.local/share/), the root under which "Kestrune/Exceptions" lives.
[[nodiscard]] PLATFORM_API std::string UserDataFolder();

// $XDG_RUNTIME_DIR/calvox-<uid>/ (fallback /tmp/calvox-<uid>/), mode 0700, checked to be the
// user's own: lock files and the local endpoint live here.
[[nodiscard]] PLATFORM_API std::string UserRuntimeFolder();

// A name made safe as a file name in one of these folders: only letters, digits, '.', '-'
// and '_' pass (anything else becomes '_'), and it never starts with '.', so no name can
// leave its folder. Lock and endpoint names may hold anything (GUID-like texts, spaces).
[[nodiscard]] PLATFORM_API std::string SafeFileName(const std::string& name);

// Tests and tools point these elsewhere; an empty text restores the default.
PLATFORM_API void SetProgramFolder(const std::string& folder);
PLATFORM_API void SetUserFolders(const std::string& config, const std::string& data, const std::string& runtime);

}  // namespace plat
