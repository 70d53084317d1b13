/*
 * Checks how CPluginList finds, orders, initialises, queries and releases the plug-ins of a
 * folder. Each test copies fixture libraries into the test folder and calls Load, which runs them
 * against a small host that looks interfaces up in the same list. The fixtures write their calls
 * to the journal, so order and counts are read from there, while Paths() shows what the list kept.
 * Files have to be in place before Load, since the list reads the folder at that moment.
 */
#include "Host/CPluginList.h"

#include "Common/Interfaces/InterfaceIds.h"
#include "HostTestFolder.h"
#include "Platform/Check.h"
#include "support/StubMainApp.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// The host as a plug-in sees it while the list initialises: only the interface search works.
class ListHost final : public StubMainApp {
public:
    // Keeps a reference only, so the list must outlive the host.
    explicit ListHost(const CPluginList& list) : m_list(list) {}
    // Asks the list at the time of the call, so a plug-in can look for another one from within its
    // own initialisation.
    BOOL FindPluginInterface(int id, void** out) override { return m_list.FindInterface(id, out) ? TRUE : FALSE; }

private:
    const CPluginList& m_list;
};

class PluginLoader : public ::testing::Test {
protected:
    void Load() { m_list.LoadPlugins(m_folder.Program(), &m_host); }

    // Gives -1 for an event that is missing. That value sorts before any real position, so an
    // order check alone could pass without the event.
    static std::ptrdiff_t IndexOf(const std::vector<std::string>& events, const std::string& event)
    {
        const auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : it - events.begin();
    }
    static long Count(const std::vector<std::string>& events, const std::string& event)
    {
        return std::count(events.begin(), events.end(), event);
    }
    // Returns the names in front of the suffix in journal order: with ":get", the event
    // "alpha:get" gives "alpha". An event that is nothing but the suffix is skipped.
    static std::vector<std::string> Matching(const std::vector<std::string>& events, const std::string& suffix)
    {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e.substr(0, e.size() - suffix.size()));
        }
        return out;
    }

    HostTestFolder m_folder;
    CPluginList m_list;
    // Declared after m_list because it binds to it; members are initialised in this order and
    // destroyed in reverse.
    ListHost m_host{m_list};
};

TEST_F(PluginLoader, ListsEveryPluginBeforeInitialisingAnyThenInitialisesInListOrder)
{
    m_folder.AddPlugin("PluginAlpha", "alpha.so");
    m_folder.AddPlugin("PluginBeta", "beta.so");
    m_folder.AddPlugin("PluginFinder", "finder.so");
    m_folder.AddPlugin("PluginOffer", "offer.so");
    Load();

    const auto events = JournalEvents();
    ASSERT_EQ(m_list.Count(), 4u);
    const std::vector<std::string> listed = Matching(events, ":get");
    const std::vector<std::string> initialised = Matching(events, ":init");
    EXPECT_EQ(initialised, listed);
    // Finds the position of the last ":get"; it must lie before the first ":init", which shows
    // that listing is finished before initialising begins.
    std::ptrdiff_t lastGet = -1;
    for (const std::string& name : listed)
        lastGet = std::max(lastGet, IndexOf(events, name + ":get"));
    EXPECT_LT(lastGet, IndexOf(events, initialised.front() + ":init"));
    // Found whether the offering plug-in comes before or after the finder.
    EXPECT_EQ(Count(events, "finder:found"), 1);
    // The list keeps the loading order.
    std::vector<std::string> paths;
    // Works because in this test each file is named like the name its plug-in writes to the
    // journal.
    for (const std::string& name : listed)
        paths.push_back(m_folder.Plugins() + name + ".so");
    EXPECT_EQ(m_list.Paths(), paths);
}

TEST_F(PluginLoader, LoadsInTheOrderAWindowsFolderListsTheNames)
{
    // Letters compare as capitals, so "_offer" follows "Beta" and "finder" ('_' > 'Z').
    for (const auto& [fixture, name] : std::vector<std::pair<std::string, std::string>>{{"PluginOffer", "_offer.so"},
                                                                                        {"PluginFinder", "finder.so"},
                                                                                        {"PluginBeta", "Beta.so"},
                                                                                        {"PluginAlpha", "alpha.so"}}) {
        m_folder.AddPlugin(fixture, name);
    }
    Load();
    const std::vector<std::string> expected = {m_folder.Plugins() + "alpha.so", m_folder.Plugins() + "Beta.so",
                                               m_folder.Plugins() + "finder.so", m_folder.Plugins() + "_offer.so"};
    EXPECT_EQ(m_list.Paths(), expected);
    // The journal uses the plug-in's own name, so "_offer.so" appears as "offer" and "Beta.so" as
    // "beta".
    EXPECT_EQ(Matching(JournalEvents(), ":init"), (std::vector<std::string>{"alpha", "beta", "finder", "offer"}));
}

TEST_F(PluginLoader, RefusedPluginIsUninitialisedAndDropped)
{
    m_folder.AddPlugin("PluginRefuse", "refuse.so");
    m_folder.AddPlugin("PluginAlpha", "alpha.so");
    Load();

    const auto events = JournalEvents();
    EXPECT_EQ(m_list.Paths(), std::vector<std::string>{m_folder.Plugins() + "alpha.so"});
    const auto init = IndexOf(events, "refuse:init");
    const auto uninit = IndexOf(events, "refuse:uninit");
    // Rules out -1 first; without this a missing init would count as coming before the uninit.
    ASSERT_GE(init, 0);
    EXPECT_LT(init, uninit);
    EXPECT_EQ(Count(events, "refuse:delete"), 1);
    // Its code stays mapped, as every plug-in's does: its Initialize may have left something of
    // it with the host or another plug-in.
    EXPECT_EQ(Count(events, "refuse:unload"), 0);
}

TEST_F(PluginLoader, SkipsWhatIsNoPluginAndLeavesTheOthersAlone)
{
    m_folder.AddPlugin("PluginNoExport", "a-noexport.so");
    m_folder.AddPlugin("PluginNullObject", "b-null.so");
    m_folder.AddPlugin("PluginAlpha", "alpha.so");
    std::ofstream(m_folder.Plugins() + "junk.so") << "not a library";
    // Only the difference is compared later, so rules broken before this point do not matter.
    const std::uint64_t brokenBefore = plat::BrokenRuleCount();
    // A folder whose name ends in ".so" must be neither loaded nor searched; "sub" below covers an
    // ordinary subfolder, and "offer.so.bak" a name that only contains the ending.
    std::filesystem::create_directories(m_folder.Plugins() + "folder.so");
    m_folder.AddPlugin("PluginBeta", "folder.so/beta.so");
    std::filesystem::create_directories(m_folder.Plugins() + "sub");
    m_folder.AddPlugin("PluginTwice", "sub/twice.so");
    m_folder.AddPlugin("PluginOffer", "offer.so.bak");
    Load();

    const auto events = JournalEvents();
    EXPECT_EQ(m_list.Paths(), std::vector<std::string>{m_folder.Plugins() + "alpha.so"});
    EXPECT_EQ(Count(events, "alpha:init"), 1);
    // The export was called and returned no object. Such a plug-in is dropped without a report, so
    // it is not among the two counted below.
    EXPECT_EQ(Count(events, "null:get"), 1);
    for (const char* never : {"beta:get", "twice:get", "offer:get"})
        EXPECT_EQ(Count(events, never), 0) << never;
    // The library that does not load and the one without the export are reported (the loader's
    // reason goes to the log).
    EXPECT_EQ(plat::BrokenRuleCount() - brokenBefore, 2u);
}

TEST_F(PluginLoader, MissingOrEmptyFolderListsNothing)
{
    // The first load meets a folder without plug-ins; the second, after the removal, one that does
    // not exist. Neither may fail or leave entries behind.
    Load();
    EXPECT_EQ(m_list.Count(), 0u);
    std::filesystem::remove_all(m_folder.Plugins());
    Load();
    EXPECT_EQ(m_list.Count(), 0u);
    void* found = nullptr;
    EXPECT_FALSE(m_list.FindInterface(1, &found));
}

TEST_F(PluginLoader, HostEventReachesAPluginOncePerListing)
{
    m_folder.AddPlugin("PluginTwice", "twice.so");
    m_folder.AddPlugin("PluginAlpha", "alpha.so");
    Load();
    m_list.DeliverHostEvent(HostEventMainFrameCreated);
    m_list.DeliverHostEvent(12345);  // in nobody's list

    const auto events = JournalEvents();
    // Delivery follows the plug-in's list of events without removing duplicates, so an event
    // listed twice arrives twice.
    EXPECT_EQ(Count(events, "twice:event:80000"), 2);
    EXPECT_EQ(Count(events, "alpha:event:80000"), 1);
    EXPECT_EQ(Count(events, "alpha:event:12345"), 0);
}

// What a plug-in made may outlive its release (the frame's widgets are deleted after it, a queued
// call may still come): its code stays mapped until the process ends.
TEST_F(PluginLoader, ReleaseUninitialisesEveryPluginAndLeavesTheirCodeMapped)
{
    m_folder.AddPlugin("PluginAlpha", "alpha.so");
    m_folder.AddPlugin("PluginBeta", "beta.so");
    Load();
    // Forgets the loading, so the counts below belong to the release alone.
    JournalClear();
    m_list.ReleasePlugins();

    const auto events = JournalEvents();
    EXPECT_EQ(m_list.Count(), 0u);
    EXPECT_EQ(Count(events, "alpha:uninit"), 1);
    EXPECT_EQ(Count(events, "beta:uninit"), 1);
    EXPECT_EQ(Count(events, "alpha:unload"), 0);
    EXPECT_EQ(Count(events, "beta:unload"), 0);
    for (const char* name : {"alpha.so", "beta.so"}) {
        // RTLD_NOLOAD returns a handle only if the library is already mapped and never loads it,
        // so it tests without changing the outcome. A handle found this way adds a reference,
        // which dlclose gives back.
        void* mapped = ::dlopen((m_folder.Plugins() + name).c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(mapped, nullptr) << name;
        if (mapped != nullptr)
            ::dlclose(mapped);
    }
    // Nothing is found once released; a second release is harmless.
    EXPECT_FALSE(m_list.FindInterface(1, nullptr));
    m_list.ReleasePlugins();
}

TEST_F(PluginLoader, FindInterfaceAnswersTheFirstPluginThatKnowsTheId)
{
    m_folder.AddPlugin("PluginOffer", "offer.so");
    m_folder.AddPlugin("PluginAlpha", "alpha.so");
    Load();
    void* found = nullptr;
    EXPECT_TRUE(m_list.FindInterface(7777, &found));
    EXPECT_NE(found, nullptr);
    // Starts as a non-null address, so a failed search that cleared the caller's pointer would be
    // noticed.
    void* untouched = &found;
    EXPECT_FALSE(m_list.FindInterface(4242, &untouched));
    EXPECT_EQ(untouched, &found);
}

}  // namespace
