// The built plug-in as the host loads it: the export by name, and the object it hands out.
#include "Common/Interfaces/IPlugin.h"
#include "Platform/CDynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(PentrixExport, HandsOutThePluginObjectForKindOne)
{
    CDynamicLibrary library;
    ASSERT_TRUE(library.Load(PENTRIX_PLUGIN_PATH)) << library.ErrorText();
    const auto get = library.SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(2, 1), nullptr);
    EXPECT_EQ(get(1, 2), nullptr);

    auto* plugin = static_cast<IPlugin*>(get(1, 1));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->QueryInterface(0), plugin);
    EXPECT_NE(plugin->QueryInterface(5637), nullptr);
    EXPECT_EQ(plugin->QueryInterface(5637), plugin->QueryInterface(5634));
    plugin->Uninitialize();
}

}  // namespace
