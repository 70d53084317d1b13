#pragma once

// Qt's own dialogs (print, page set-up, file) and the standard buttons speak the program's
// language once Qt's Chinese translations are installed. UI thread, after the application
// object exists.
#include "Platform/PlatformApi.h"

namespace plat {

// Installs Qt's translations of the Simplified Chinese locale from Qt's translations folder;
// false when none could be loaded (the dialogs then stay in English).
PLATFORM_API bool LoadQtTranslations();

}  // namespace plat
