/*
 * Drives a store that keeps its key in one file and its enciphered values in another, inside a
 * fresh temporary folder. The tests go round the store's own interface: they flip, cut, re-mode or
 * delete those files and then ask Get what survives. A store that cannot be read yields nullopt,
 * and the next Set succeeds by starting a new one. The last test seals its own text under the real
 * key, so that reading gets past the seal to the entry count.
 */
#include "Services/Settings/CUserSecretStore.h"

#include "Platform/FileIo.h"
#include "support/HexBytes.h"
#include "support/SealedSecretStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

// Gives only the permission bits, and 0 when stat fails, so a missing file cannot pass for one
// with mode 0600.
unsigned Mode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(plat::ReadWholeFile(path, bytes));
    return bytes;
}

TEST(CUserSecretStore, KeepsValuesEncipheredInPrivateFiles)
{
    TempFolder temp;
    CUserSecretStore store(temp.Path());
    EXPECT_EQ(store.Get("a"), std::nullopt);
    ASSERT_TRUE(store.Set("a", "first secret"));
    // The length is passed because a bare literal would end at the zero byte: 4 + 1 + 4 = 9.
    ASSERT_TRUE(store.Set("b", std::string("with\0zero", 9)));
    ASSERT_TRUE(store.Set("a", "second secret"));
    EXPECT_EQ(store.Get("a"), "second secret");
    EXPECT_EQ(store.Get("b"), std::string("with\0zero", 9));
    EXPECT_EQ(Mode(store.StorePath()), 0600u);
    EXPECT_EQ(Mode(store.KeyPath()), 0600u);
    EXPECT_EQ(Read(store.StorePath()).find("secret"), std::string::npos);

    ASSERT_TRUE(store.Erase("a"));
    EXPECT_EQ(store.Get("a"), std::nullopt);
    EXPECT_EQ(store.Get("b"), std::string("with\0zero", 9));
    EXPECT_TRUE(store.Erase("never there"));
}

TEST(CUserSecretStore, AnAlteredStoreGivesNothing)
{
    TempFolder temp;
    CUserSecretStore store(temp.Path());
    ASSERT_TRUE(store.Set("a", "value"));
    std::string bytes = Read(store.StorePath());
    for (std::size_t at : {std::size_t{0}, std::size_t{20}, bytes.size() - 1}) {
        std::string altered = bytes;
        // One bit flipped at the front, inside and at the end. Each round starts from the intact
        // bytes, so the changes do not add up.
        altered[at] = static_cast<char>(altered[at] ^ 1);
        ASSERT_TRUE(plat::WriteFileAtomic(store.StorePath(), altered));
        EXPECT_EQ(store.Get("a"), std::nullopt) << at;
    }
    ASSERT_TRUE(plat::WriteFileAtomic(store.StorePath(), bytes.substr(0, 40)));
    EXPECT_EQ(store.Get("a"), std::nullopt);
    // Writing starts afresh rather than failing.
    ASSERT_TRUE(store.Set("c", "new"));
    EXPECT_EQ(store.Get("c"), "new");
}

TEST(CUserSecretStore, AnotherKeyCannotReadIt)
{
    TempFolder temp;
    CUserSecretStore store(temp.Path());
    ASSERT_TRUE(store.Set("a", "value"));
    std::filesystem::remove(store.KeyPath());
    EXPECT_EQ(store.Get("a"), std::nullopt);
    ASSERT_TRUE(store.Set("b", "other"));  // a new key, a new store
    EXPECT_EQ(store.Get("a"), std::nullopt);
    EXPECT_EQ(store.Get("b"), "other");
}

TEST(CUserSecretStore, LooseModesAreTightened)
{
    TempFolder temp;
    CUserSecretStore store(temp.Path());
    ASSERT_TRUE(store.Set("a", "value"));
    ASSERT_EQ(::chmod(store.StorePath().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(store.KeyPath().c_str(), 0644), 0);
    // Reading alone is enough to bring both files back to 0600, and the loose modes do not cost
    // the value.
    EXPECT_EQ(store.Get("a"), "value");
    EXPECT_EQ(Mode(store.StorePath()), 0600u);
    EXPECT_EQ(Mode(store.KeyPath()), 0600u);
}

// A store under the user's own key whose plain text announces more entries than it holds is
// as unreadable as an altered one: the entries before the cut come back neither on reading
// nor after another value is set. The whole text, for contrast, reads.
TEST(CUserSecretStore, AnAuthenticStoreWhoseTextIsCutGivesNothingAndIsStartedAfresh)
{
    struct Case {
        // Four little-endian bytes in hex: 01000000 announces one entry, which the text holds,
        // while 05000000 announces five, of which four are absent.
        const char* count;
        std::optional<std::string> proxy;
    };
    for (const Case& c : {Case{"01000000", "old"}, Case{"05000000", std::nullopt}}) {
        TempFolder temp;
        CUserSecretStore store(temp.Path());
        ASSERT_TRUE(store.Set("a", "value"));  // makes the key
        const std::string keyText = Read(store.KeyPath());
        const std::vector<BYTE> key(keyText.begin(), keyText.end());
        // {count} entries announced, then only "proxy" = "old".
        const std::vector<BYTE> plain = FromHex(std::string(c.count) + "05000000 70726f7879 03000000 6f6c64");
        ASSERT_TRUE(plat::WriteFileAtomic(store.StorePath(), sealed_secret_store::Seal(key, plain)));
        EXPECT_EQ(store.Get("proxy"), c.proxy) << c.count;
        ASSERT_TRUE(store.Set("b", "new"));
        // Set carries over what it can read: proxy stays beside b in the whole store and is gone
        // from the cut one.
        EXPECT_EQ(store.Get("proxy"), c.proxy) << c.count;
        EXPECT_EQ(store.Get("b"), "new");
    }
}

}  // namespace
