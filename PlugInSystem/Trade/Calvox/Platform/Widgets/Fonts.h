#pragma once

// The windows ask for the font "宋体". Here that name is an alias of the installed Song-style
// CJK font (AR PL UMing CN from fonts-arphic-uming, else any Chinese family), so every
// QFont("宋体") renders with it. Needs a QGuiApplication.
#include "Platform/PlatformApi.h"

#include <QFont>
#include <QString>

namespace plat {

// The family "宋体" stands for the installed Song-style family (the GB name's Latin spelling
// "SimSun" too). Idempotent; the font users below call it themselves. UI thread.
PLATFORM_API void InstallFontAliases();

// The family the alias resolves to, or empty when no Chinese font is installed.
[[nodiscard]] PLATFORM_API QString SongFamily();

// "宋体" at a point size, and at a pixel height (the windows give heights as dpi × n / 96).
[[nodiscard]] PLATFORM_API QFont SongFont(int pointSize);
[[nodiscard]] PLATFORM_API QFont SongFontPixels(int pixelSize);

}  // namespace plat
