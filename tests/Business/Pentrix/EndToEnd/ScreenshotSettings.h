#pragma once

// What the flows that save screenshots share: the folder and dpi from the environment
// (CALVOX_SCREENSHOT_DIR, CALVOX_SCREENSHOT_DPI; run under a virtual X server with the platform
// xcb), and the save of the settled screen.
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <initializer_list>

struct SScreenshotSettings {
    QString folder;
    int dpi = 96;
};

// Reads the settings and gives each host their dpi; false when no folder is set (the caller
// skips its test).
inline bool ReadScreenshotSettings(SScreenshotSettings& settings, std::initializer_list<int*> hostDpis)
{
    settings.folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR");
    if (settings.folder.isEmpty())
        return false;
    const int dpi = qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI");
    settings.dpi = dpi != 0 ? dpi : 96;
    for (int* hostDpi : hostDpis)
        *hostDpi = settings.dpi;
    return true;
}

// Lets the screen settle for a moment, then saves it as "<folder>/<name>-<dpi>.png".
inline bool SaveSettledScreen(const QWidget& window, const SScreenshotSettings& settings, const QString& name)
{
    QElapsedTimer settle;
    settle.start();
    (void)PumpUntilOrCap([&] { return settle.elapsed() > 700; });
    const QPixmap shot = window.screen()->grabWindow(0);
    return shot.save(settings.folder + "/" + name + "-" + QString::number(settings.dpi) + ".png");
}
