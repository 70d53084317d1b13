// The built plug-in as the host loads it: the export by name, and the object it hands out.
#include "Common/Interfaces/IPlugin.h"
#include "Platform/CDynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

// Of the pairs tried, only 1 and 1 yields an object; a wrong first or second number must give
// null.
TEST(MirelleExport, HandsOutOnlyThePluginInterfaceOfItsObject)
{
    CDynamicLibrary library;
    ASSERT_TRUE(library.Load(MIRELLE_PLUGIN_PATH)) << library.ErrorText();
    const auto get = library.SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(2, 1), nullptr);
    EXPECT_EQ(get(1, 2), nullptr);
    EXPECT_EQ(get(1, 3), nullptr);
    EXPECT_EQ(get(1, 91), nullptr);

    auto* plugin = static_cast<IPlugin*>(get(1, 1));
    ASSERT_NE(plugin, nullptr);
    // Interfaces 0 and 1 are the same pointer, so a caller may use either.
    EXPECT_EQ(plugin->QueryInterface(0), plugin);
    EXPECT_EQ(plugin->QueryInterface(1), plugin);
    EXPECT_EQ(plugin->QueryInterface(2), nullptr);
    EXPECT_EQ(plugin->Reserved(), 0);
    const int* events = plugin->GetEventList();
    ASSERT_NE(events, nullptr);
    // The list ends with a zero, so a reader must stop there.
    EXPECT_EQ(events[0], 80000);
    EXPECT_EQ(events[1], 0);
    // Called while the library is still in scope, since the plug-in's code lives in it.
    plugin->Uninitialize();
}

}  // namespace
