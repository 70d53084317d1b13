#pragma once

// The new-stock plug-in against the trading-server peer, as the program runs it: the central
// plug-in logged in with the demo account and the plug-in registered with it. Windows are
// opened from their paths as the trading screen opens them, and closed at the end.
#include "Business/Dravik/Plugin/CDravikObject.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "support/PluginTestHost.h"

#include <QElapsedTimer>

#include <vector>

class DravikPeerFixture : public SabletPeerFixture {
protected:
    void SetUp() override
    {
        StartAndLogIn();
        if (HasFailure())
            return;
        dravikHost.manager = object->Manager();
        plugin = new CDravikObject;
        ASSERT_EQ(plugin->Initialize(&dravikHost), TRUE);
    }
    void TearDown() override
    {
        for (ITradeBusiWnd* window : windows)
            window->Close();
        if (plugin != nullptr)
            plugin->Uninitialize();
        SetPluginHost(nullptr);
        SabletPeerFixture::TearDown();
    }

    // A new window of the path's prototype, created under the trading view's stand-in and
    // shown, as the trading screen opens a function of its tree.
    template <typename View> View* Open(const char* path)
    {
        ITradeBusiWnd* prototype = object->BusinessWnds().Find(path);
        EXPECT_NE(prototype, nullptr) << path;
        if (prototype == nullptr)
            return nullptr;
        auto* made = dynamic_cast<View*>(prototype->NewInstance());
        EXPECT_NE(made, nullptr);
        windows.push_back(made);
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 900 * dravikHost.dpi / 96, 480 * dravikHost.dpi / 96);
        made->ShowWindow(SW_SHOW);
        return made;
    }

    // Saves the trading view's stand-in as it draws itself ("<name>-<dpi>.png"), so the shot
    // holds the whole window also where the screen is smaller (the offscreen platform's).
    bool SaveShot(const SScreenshotSettings& shots, const QString& name)
    {
        QElapsedTimer settle;
        settle.start();
        (void)PumpUntilOrCap([&] { return settle.elapsed() > 700; });
        return parent.GetWidget()->grab().save(shots.folder + "/" + name + "-" + QString::number(shots.dpi) + ".png");
    }

    PluginTestHost dravikHost;
    CDravikObject* plugin = nullptr;
    std::vector<ITradeBusiWnd*> windows;
};
