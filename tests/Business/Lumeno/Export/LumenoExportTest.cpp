// The built plug-in as the host loads it: the export by name, and the object it hands out.
#include "Common/Interfaces/IPlugin.h"
#include "Platform/CDynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(LumenoExport, HandsOutItsObjectForKindOneOnly)
{
    CDynamicLibrary library;
    ASSERT_TRUE(library.Load(LUMENO_PLUGIN_PATH)) << library.ErrorText();
    const auto get = library.SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(2, 1), nullptr);
    EXPECT_EQ(get(1, 7), nullptr);

    auto* plugin = static_cast<IPlugin*>(get(1, 1));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->QueryInterface(0), plugin);
    EXPECT_NE(plugin->QueryInterface(3), nullptr);
    EXPECT_NE(plugin->QueryInterface(91), nullptr);
    EXPECT_EQ(plugin->QueryInterface(7), nullptr);
    EXPECT_EQ(plugin->Reserved(), 0);
    plugin->Uninitialize();
}

}  // namespace
