#pragma once

// Looking at the conditional-order windows: with CALVOX_SCREENSHOT_DIR set (under a virtual X
// server with QT_QPA_PLATFORM=xcb) a shown window is saved as "<name>-<dpi>.png";
// CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
#include "Platform/Widgets/CWidgetWnd.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

[[nodiscard]] inline bool ScreenshotsWanted()
{
    return !qEnvironmentVariableIsEmpty("CALVOX_SCREENSHOT_DIR");
}

[[nodiscard]] inline int ScreenshotDpi()
{
    const int dpi = qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI");
    return dpi != 0 ? dpi : 96;
}

inline bool SaveWindowShot(CWnd& window, const QString& name, int dpi)
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QWidget* widget = CWidgetWnd::WidgetOf(&window);
    const QPixmap shot = widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->frameGeometry().width(),
                                                      widget->frameGeometry().height());
    return shot.save(qEnvironmentVariable("CALVOX_SCREENSHOT_DIR") + "/" + name + "-" + QString::number(dpi) + ".png");
}
