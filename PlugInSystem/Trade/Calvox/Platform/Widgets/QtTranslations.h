#pragma once

// Qt's own dialogs (print, page set-up, file), the standard buttons and the date pickers speak
// the program's language once Qt's Chinese translations and locale are installed. UI thread,
// after the application object exists, before the first widget.
#include "Platform/PlatformApi.h"

namespace plat {

// Makes Simplified Chinese (China) the default locale, whatever the desktop's, and installs Qt's
// translations of it from Qt's translations folder; false when none could be loaded (the
// dialogs then stay in English).
PLATFORM_API bool LoadQtTranslations();

}  // namespace plat
