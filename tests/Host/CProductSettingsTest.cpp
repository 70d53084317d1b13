#include "Host/CProductSettings.h"

#include "HostTestFolder.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProductSettings, MissingFileGivesTheDefaults)
{
    HostTestFolder folder;
    CProductSettings settings;
    settings.Read(folder.Program());
    settings.ReadInstanceTitles(folder.Program());
    EXPECT_EQ(settings.CompanyName(), "Velmora证券股份有限公司");
    EXPECT_EQ(settings.AppName(), "Velmora交易客户端");
    EXPECT_EQ(settings.InstanceAppName(), "");
    EXPECT_EQ(settings.InstanceLoginName(), "");
}

// Profile keys compare without regard to case, so "APPNAME" is the key "AppName" again, and
// the first of them wins: a second start looks for windows titled with the application's name.
TEST(ProductSettings, ReadsTheCodePageFileAndCutsAtTheBuffer)
{
    HostTestFolder folder;
    std::filesystem::create_directories(folder.Program() + "Settings");
    // 200 characters of two GBK bytes each: the 260-byte buffer holds 129 of them.
    std::string longName;
    for (int i = 0; i < 200; ++i)
        longName += "长";
    const std::string ini = "[Common]\r\nCompanyName=" + plat::Utf8ToGbk("某某证券") +
                            "\r\nAppName=" + plat::Utf8ToGbk(longName) + "\r\nAPPNAME=" + plat::Utf8ToGbk("交易") +
                            "\r\nLOGINNAME=" + plat::Utf8ToGbk("登录") + "\r\n";
    ASSERT_TRUE(plat::WriteFileAtomic(CProductSettings::FilePath(folder.Program()), ini));

    CProductSettings settings;
    settings.Read(folder.Program());
    settings.ReadInstanceTitles(folder.Program());
    EXPECT_EQ(settings.CompanyName(), "某某证券");
    EXPECT_EQ(settings.AppName(), longName.substr(0, 129 * 3));
    EXPECT_EQ(settings.InstanceAppName(), longName);  // its buffer holds 1023 bytes
    EXPECT_EQ(settings.InstanceLoginName(), "登录");
}

}  // namespace
