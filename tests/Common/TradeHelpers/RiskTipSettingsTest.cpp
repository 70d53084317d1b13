/*
 * Checks the settings read from Settings/RiskTipInfo.ini for the general and the fund risk tips.
 * RiskTipFolder writes the file as GBK into a temporary folder, a loader reads it, and the results
 * are compared as UTF-8. Most of the interest lies in how values are cut: riskTips runs from its
 * key to the end of the file, long single values stop at a byte limit, and the sign parameters
 * split at a comma. A scripted presenter catches the message boxes for a folder that does not
 * exist.
 */
#include "Common/TradeHelpers/RiskTipSettings.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A program folder whose Settings folder holds RiskTipInfo.ini with the given text (GBK on disk).
class RiskTipFolder {
public:
    explicit RiskTipFolder(const std::string& utf8Text)
    {
        std::filesystem::create_directories(folder.File("Settings"));
        // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a
        // failed write is reported and the test goes on.
        EXPECT_TRUE(plat::WriteFileAtomic(folder.File("Settings/RiskTipInfo.ini"), plat::Utf8ToGbk(utf8Text)));
    }
    TempFolder folder;
};

struct RawCase {
    const char* name;
    const char* file;
    const char* riskTips;
};

// The key is found by the text RiskTips= anywhere in a line: XRiskTips= matches, while a blank
// before the equals sign hides it. The value starts behind the first equals sign and takes in
// later keys and sections. Its lines end in a single line feed whether the file has CR LF, LF or
// no ending on the last line.
const RawCase kRawCases[] = {
    {"spansToTheEndOfTheFile",
     "[RiskTip]\r\nRiskTipBookType=1\r\nRiskTips=line one\r\nline two\r\nline three\r\n[Other]\r\nKey=V\r\n",
     "line one\nline two\nline three\n[Other]\nKey=V\n"},
    {"lastLineWithoutLineEnd", "[RiskTip]\nRiskTips=只一行", "只一行\n"},
    {"keyWithBlankBeforeEqualsIsNotFound", "[RiskTip]\nRiskTips =text\n", ""},
    {"noSuchLine", "[RiskTip]\nURL=x\n", ""},
    {"firstEqualsOnlyIsCut", "[RiskTip]\nXRiskTips=a=b\nc=d\n", "a=b\nc=d\n"},
    {"twoFollowingLines", "[RiskTip]\nURL=u\nRiskTips=第一行\n第二行\n第三行\n", "第一行\n第二行\n第三行\n"},
    {"aKeyAfterItIsPartOfIt", "[RiskTip]\nRiskTips=提示\nIsOpenRiskTipBook=1\n", "提示\nIsOpenRiskTipBook=1\n"},
};

class RiskTipsRaw : public ::testing::TestWithParam<RawCase> {};

TEST_P(RiskTipsRaw, TakesEverythingFromTheKeyLine)
{
    RiskTipFolder files(GetParam().file);
    EXPECT_EQ(LoadRiskTipSettings(files.folder.Path()).riskTips, GetParam().riskTips);
}

INSTANTIATE_TEST_SUITE_P(RiskTipFile, RiskTipsRaw, ::testing::ValuesIn(kRawCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignParamCase {
    const char* name;
    const char* value;
    const char* signType;
    const char* version;
};

// Blanks around the whole value go, those beside the comma stay: " a , b " gives "a " and " b".
// Without a comma the whole text is the version and the sign type is empty.
const SignParamCase kSignParams[] = {
    {"typeAndVersion", "a,b", "a", "b"},
    {"blanksAroundTheWholeGo", " a,b ", "a", "b"},
    {"blanksBesideTheCommaStay", "a , b", "a ", " b"},
    {"blanksAroundAndInside", " a , b ", "a ", " b"},
    {"onlyAComma", ",", "", ""},
    {"noCommaIsAllVersion", "ab", "", "ab"},
    {"onlyTheFirstCommaSplits", "a,b,c", "a", "b,c"},
    {"empty", "", "", ""},
};

class SignParams : public ::testing::TestWithParam<SignParamCase> {};

TEST_P(SignParams, SplitIntoSignTypeAndVersion)
{
    const SignParamCase& c = GetParam();
    // The second key gets the same value with an x in front, so mixing up the two keys would show.
    RiskTipFolder files(std::string("[RiskTip]\nSDX_PARAM=") + c.value + "\nBSD_PARAM=x" + c.value + "\n");
    const SRiskTipSettings settings = LoadRiskTipSettings(files.folder.Path());
    EXPECT_EQ(settings.suitableSignType, c.signType);
    EXPECT_EQ(settings.suitableSignVersion, c.version);
    std::string type;
    std::string version;
    // The expected pair comes from SplitSignParam itself, which ties the loader to that function
    // for BSD_PARAM; the literal columns check SDX_PARAM.
    SplitSignParam(std::string("x") + c.value, type, version);
    EXPECT_EQ(settings.unsuitableSignType, type);
    EXPECT_EQ(settings.unsuitableSignVersion, version);
}

INSTANTIATE_TEST_SUITE_P(RiskTipFile, SignParams, ::testing::ValuesIn(kSignParams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RiskTipSettings, ReadsEveryKeyCutAtTheBufferSize)
{
    const std::string longType(300, 'T');
    // RiskTips stands last because it takes in whatever follows it in the file.
    RiskTipFolder files("[RiskTip]\nURL=http://x/\nRiskTipBookType=" + longType +
                        "\nRiskTipBookVersion=v2\nIsOpenRiskTipBook=1\nUSE_TEST_URL=3\nF_OP_USER=操作员\n"
                        "RiskTips=风险\n");
    const SRiskTipSettings settings = LoadRiskTipSettings(files.folder.Path());
    // The folder path already ends in a separator, as the file's path is appended to it directly.
    EXPECT_EQ(settings.filePath, files.folder.Path() + "Settings/RiskTipInfo.ini");
    EXPECT_EQ(settings.url, "http://x/");
    // Of the 300 bytes written, 259 are kept.
    EXPECT_EQ(settings.bookType, std::string(259, 'T'));
    EXPECT_EQ(settings.bookVersion, "v2");
    EXPECT_EQ(settings.isOpenRiskTipBook, "1");
    EXPECT_EQ(settings.useTestUrl, 3);
    EXPECT_EQ(settings.operatorUser, "操作员");
    EXPECT_EQ(settings.riskTips, "风险\n");
    EXPECT_TRUE(settings.Complete());
}

TEST(RiskTipSettings, CutsAtTheBufferSizeOfTheCodePageNeverInsideACharacter)
{
    // 150 double-byte characters are 300 bytes on disk: 129 of them fit in 259 bytes, and one
    // more byte in front lets a 130th fit.
    std::string chinese;
    for (int i = 0; i < 150; ++i)
        chinese += "风";
    RiskTipFolder files("[RiskTip]\nURL=" + chinese + "\nRiskTipBookType=a" + chinese + "\n");
    const SRiskTipSettings settings = LoadRiskTipSettings(files.folder.Path());
    EXPECT_EQ(plat::Utf8ToGbk(settings.url).size(), 258u);
    // A character takes three bytes in this string but two on disk. 129 of them make 258 bytes,
    // and the single byte left under the limit of 259 cannot hold half a character.
    EXPECT_EQ(settings.url, chinese.substr(0, 129 * 3));
    EXPECT_EQ(plat::Utf8ToGbk(settings.bookType).size(), 259u);
    // The one-byte a and 129 characters use the limit exactly: 1 + 258 = 259.
    EXPECT_EQ(settings.bookType, "a" + chinese.substr(0, 129 * 3));
}

// The program folder exists here and only the file is absent, unlike the next test. Texts come
// back empty, the number is 0 and the settings do not count as complete.
TEST(RiskTipSettings, AMissingFileLeavesEveryValueEmpty)
{
    TempFolder folder;
    const SRiskTipSettings settings = LoadRiskTipSettings(folder.Path());
    EXPECT_TRUE(settings.bookType.empty());
    EXPECT_TRUE(settings.riskTips.empty());
    EXPECT_EQ(settings.useTestUrl, 0);
    EXPECT_TRUE(settings.suitableSignType.empty());
    EXPECT_TRUE(settings.unsuitableSignVersion.empty());
    EXPECT_FALSE(settings.Complete());
}

TEST(RiskTipSettings, AMissingFolderIsReportedOnceAndAnEmptyOneAsTheReaderSays)
{
    ScriptedPresenter presenter;
    // The answer has to be queued before the call, because the box opens and closes inside the
    // loader.
    presenter.AnswerNextBox(IDOK);
    const SRiskTipSettings settings = LoadRiskTipSettings("/nonexistent/程序/");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "/nonexistent/程序/不存在！");
    // The path is filled in even though the folder is missing.
    EXPECT_EQ(settings.filePath, "/nonexistent/程序/Settings/RiskTipInfo.ini");

    // An empty folder leaves the path empty and by default shows no box, so the count stays at 1.
    EXPECT_TRUE(LoadRiskTipSettings("").filePath.empty());
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    // The fund plug-in's reader reports the empty folder as missing, and reads nothing.
    presenter.AnswerNextBox(IDOK);
    EXPECT_TRUE(LoadRiskTipSettings("", EEmptyFolder::Reported).filePath.empty());
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    // The message is the folder followed by the fixed words, so an empty folder leaves the words
    // alone.
    EXPECT_EQ(presenter.Boxes()[1].text, "不存在！");
    // The low four bits of a message box type hold its buttons; the mask leaves out the icon and
    // other flags.
    EXPECT_EQ(presenter.Boxes()[1].type & 0xF, static_cast<UINT>(MB_OK));
}

TEST(FundRiskTipSettings, TakesTheBookFromTheSettingsFolderOrTheBuiltInPage)
{
    RiskTipFolder files("[BaseFundRiskTip]\nRiskTipBookSignType=7\nRiskTipBookVersion=2.1\nIsOpenRiskTipBook=1\n");
    SFundRiskTipSettings settings = LoadFundRiskTipSettings(files.folder.Path());
    EXPECT_EQ(settings.signType, "7");
    EXPECT_EQ(settings.bookVersion, "2.1");
    EXPECT_EQ(settings.isOpenRiskTipBook, "1");
    EXPECT_EQ(settings.tmpHtmlPath, files.folder.Path() + "Settings/tmp.html");
    // No book file has been written yet, so the page comes from the program itself.
    EXPECT_NE(settings.baseFundRiskBook.find("<html>"), std::string::npos);

    // Once the file exists, its text replaces the built-in page on the next load and is converted
    // from GBK.
    ASSERT_TRUE(
        plat::WriteFileAtomic(files.folder.File("Settings/BaseFundRiskBook.html"), plat::Utf8ToGbk("<p>揭示</p>")));
    settings = LoadFundRiskTipSettings(files.folder.Path());
    EXPECT_EQ(settings.baseFundRiskBook, "<p>揭示</p>");
}

}  // namespace
