/*
 * Checks loading, symbol lookup, moving and unloading of CDynamicLibrary against real shared
 * objects, and that an object with no library loaded answers with false or null.
 */
#include "Platform/CDynamicLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(DynamicLibrary, LoadFailureGivesTheReason)
{
    CDynamicLibrary library;
    std::string error;
    EXPECT_FALSE(library.Load("/nonexistent/plugins/libNone.so", &error));
    EXPECT_NE(error.find("libNone.so"), std::string::npos) << error;
    EXPECT_EQ(library.ErrorText(), error);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Symbol("DllGetPluginObject"), nullptr);
}

TEST(DynamicLibrary, SymbolsFoundOrNull)
{
    CDynamicLibrary library;
    ASSERT_TRUE(library.Load("libm.so.6")) << library.ErrorText();
    using Cos = double (*)(double);
    const auto cosine = library.SymbolAs<Cos>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);

    CDynamicLibrary moved = std::move(library);
    // The handle went with the move, so the source is read here to show that it no longer counts
    // as loaded.
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(moved.Symbol("cos"), nullptr);
    moved.Unload();
    EXPECT_EQ(moved.Symbol("cos"), nullptr);
}

TEST(DynamicLibrary, AKeptLibraryStaysMappedOnceUnloaded)
{
    CDynamicLibrary library;
    EXPECT_FALSE(library.KeepMappedUntilExit());
    ASSERT_TRUE(library.Load(CALVOX_FIXTURE_DIR "libMessageLibA.so")) << library.ErrorText();
    ASSERT_TRUE(library.KeepMappedUntilExit()) << library.ErrorText();
    library.Unload();
    // RTLD_NOLOAD loads nothing and returns a handle only if the library is still mapped. That
    // handle adds a reference, which dlclose gives back.
    void* mapped = ::dlopen(CALVOX_FIXTURE_DIR "libMessageLibA.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(mapped, nullptr);
    if (mapped != nullptr)
        ::dlclose(mapped);
}

}  // namespace
