#include "fixtures/MessageBlocks/EveryMessageBlock.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <string>

namespace {

struct SVocabularyName {
    const char* text;    // the text every deliverable registers
    const UINT* number;  // where this deliverable keeps the number it registered at load
};

#define CALVOX_VOCABULARY_NAME(message) {MessageName::message, &::message},
const SVocabularyName kVocabulary[] = {CALVOX_EVERY_MESSAGE_BLOCK(CALVOX_VOCABULARY_NAME)};
#undef CALVOX_VOCABULARY_NAME

TEST(MessageVocabulary, TheVocabularyHasEightyThreeNames)
{
    EXPECT_EQ(std::size(kVocabulary), 83u);
}

TEST(MessageVocabulary, EveryNameIsRegisteredAtLoad)
{
    for (const SVocabularyName& name : kVocabulary) {
        SCOPED_TRACE(name.text);
        EXPECT_GE(*name.number, kFirstRegisteredMessage);
        EXPECT_LE(*name.number, kLastRegisteredMessage);
        EXPECT_EQ(plat::RegisterWindowMessage(name.text), *name.number);
    }
}

// A plug-in loaded later, with numbers of its own, agrees on every one of them.
TEST(MessageVocabulary, EveryDeliverableGetsTheSameNumbers)
{
    void* library = dlopen(CALVOX_FIXTURE_DIR "libMessageBlockLib.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using NumberOf = const UINT* (*)(const char*);
    auto numberOf = reinterpret_cast<NumberOf>(dlsym(library, "MessageBlockLibNumber"));
    ASSERT_NE(numberOf, nullptr);
    for (const SVocabularyName& name : kVocabulary) {
        SCOPED_TRACE(name.text);
        const UINT* theirs = numberOf(name.text);
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(theirs, name.number);  // its own variable, not bound to ours
        EXPECT_EQ(*theirs, *name.number);
    }
    dlclose(library);
}

// The platform compares names without regard to case, so distinct numbers also mean that no
// two names differ only in case.
TEST(MessageVocabulary, AllNumbersAreDistinct)
{
    std::map<UINT, std::string> seen;
    for (const SVocabularyName& name : kVocabulary) {
        const auto [at, added] = seen.emplace(*name.number, name.text);
        EXPECT_TRUE(added) << name.text << " has the number of " << at->second;
    }
}

TEST(MessageVocabulary, TheCorrectedSpellingWouldBeAnotherMessage)
{
    EXPECT_NE(plat::RegisterWindowMessage("WM_GOODSVIEW_STATE_CHANGED"), WM_GOODSVIEW_STATE_CHANGD);
    EXPECT_NE(plat::RegisterWindowMessage("MSG_UPDATE_ZYZS_CONDITION"), MSG_UPDAET_ZYZS_CONDITION);
}

}  // namespace
