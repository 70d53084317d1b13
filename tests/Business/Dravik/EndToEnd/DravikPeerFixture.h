#pragma once

// The new-stock plug-in against the trading-server peer (PluginPeerFixture), with screenshots of
// its windows.
#include "Business/Dravik/Plugin/CDravikObject.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Business/Sablet/EndToEnd/PluginPeerFixture.h"

#include <QElapsedTimer>

class DravikPeerFixture : public PluginPeerFixture<CDravikObject> {
protected:
    // Saves the trading view's stand-in as it draws itself ("<name>-<dpi>.png"), so the shot
    // holds the whole window also where the screen is smaller (the offscreen platform's).
    bool SaveShot(const SScreenshotSettings& shots, const QString& name)
    {
        QElapsedTimer settle;
        settle.start();
        (void)PumpUntilOrCap([&] { return settle.elapsed() > 700; });
        return parent.GetWidget()->grab().save(shots.folder + "/" + name + "-" + QString::number(shots.dpi) + ".png");
    }
};
