#pragma once

// A business plug-in against the trading-server peer, as the program runs it: the central
// plug-in logged in with the demo account and the plug-in registered with it. Windows are
// opened from their paths as the trading screen opens them, and closed at the end.
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "support/PluginTestHost.h"

#include <vector>

template <typename Plugin> class PluginPeerFixture : public SabletPeerFixture {
protected:
    void SetUp() override
    {
        StartAndLogIn();
        if (HasFailure())
            return;
        pluginHost.manager = object->Manager();
        plugin = new Plugin;
        ASSERT_EQ(plugin->Initialize(&pluginHost), TRUE);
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
    // shown at the given size (at 96 dpi), as the trading screen opens a function of its tree.
    template <typename View> View* Open(const char* path, int width = 900, int height = 480)
    {
        ITradeBusiWnd* prototype = object->BusinessWnds().Find(path);
        EXPECT_NE(prototype, nullptr) << path;
        if (prototype == nullptr)
            return nullptr;
        auto* made = dynamic_cast<View*>(prototype->NewInstance());
        EXPECT_NE(made, nullptr);
        windows.push_back(made);
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, width * pluginHost.dpi / 96, height * pluginHost.dpi / 96);
        made->ShowWindow(SW_SHOW);
        return made;
    }

    PluginTestHost pluginHost;
    Plugin* plugin = nullptr;
    std::vector<ITradeBusiWnd*> windows;
};
