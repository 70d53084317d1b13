// The built plug-in as the host loads it: the export by name, and the object it hands out.
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Interfaces/IPlugin.h"
#include "Platform/CDynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(SabletExport, HandsOutThePluginObjectForKindOneAndAKnownId)
{
    CDynamicLibrary library;
    ASSERT_TRUE(library.Load(SABLET_PLUGIN_PATH)) << library.ErrorText();
    const auto get = library.SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(2, 1), nullptr);
    EXPECT_EQ(get(1, 2), nullptr);

    auto* provider = static_cast<ICommandItemProvider*>(get(1, 3));
    ASSERT_NE(provider, nullptr);
    auto* plugin = static_cast<IPlugin*>(provider->QueryInterface(1));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->QueryInterface(3), provider);
    EXPECT_NE(plugin->QueryInterface(91), nullptr);
    EXPECT_EQ(plugin->QueryInterface(5637), nullptr);
    plugin->Uninitialize();
}

}  // namespace
