// The built plug-in as the host loads it: the export by name, and the object it hands out.
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Interfaces/IPlugin.h"
#include "Platform/CDynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(DravikExport, HandsOutThePluginObjectForKindOneAndAKnownIdOnly)
{
    CDynamicLibrary library;
    ASSERT_TRUE(library.Load(DRAVIK_PLUGIN_PATH)) << library.ErrorText();
    const auto get = library.SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(2, 1), nullptr);
    EXPECT_EQ(get(1, 2), nullptr);
    EXPECT_EQ(get(1, 5621), nullptr);

    auto* plugin = static_cast<IPlugin*>(get(1, 1));
    ASSERT_NE(plugin, nullptr);
    auto* provider = static_cast<ICommandItemProvider*>(plugin->QueryInterface(3));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->QueryInterface(1), plugin);
    EXPECT_NE(plugin->QueryInterface(91), nullptr);
    plugin->Uninitialize();
}

}  // namespace
