// The user's list-layout file is named by the account text the user typed: whatever that text
// holds, it stays one folder under InfoCustom.
#include "Business/Corvana/Login/CLoginSequence.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits or underscores.
struct LayoutPathCase {
    const char* name;
    const char* account;
    const char* path;
};

class LoginLayoutPath : public ::testing::TestWithParam<LayoutPathCase> {};

TEST_P(LoginLayoutPath, KeepsTheAccountTextOneFolder)
{
    EXPECT_EQ(CLoginSequence::UserLayoutPath("/opt/app/", GetParam().account), GetParam().path);
}

// Each slash or backslash turns into an underscore, so "../../etc" becomes ".._.._etc", one
// harmless folder name. Text that is exactly "." or ".." holds no separator but would still move
// the path, so it gets an underscore in front. An empty account becomes "_", which keeps a folder
// level between InfoCustom and the file.
INSTANTIATE_TEST_SUITE_P(
    Accounts, LoginLayoutPath,
    ::testing::Values(LayoutPathCase{"Plain", "100200300", "/opt/app/InfoCustom/100200300/DataListCfgUserSet.dat"},
                      LayoutPathCase{"Climbing", "../../etc", "/opt/app/InfoCustom/.._.._etc/DataListCfgUserSet.dat"},
                      LayoutPathCase{"Backslashes", "a\\b", "/opt/app/InfoCustom/a_b/DataListCfgUserSet.dat"},
                      LayoutPathCase{"Parent", "..", "/opt/app/InfoCustom/_../DataListCfgUserSet.dat"},
                      LayoutPathCase{"Current", ".", "/opt/app/InfoCustom/_./DataListCfgUserSet.dat"},
                      LayoutPathCase{"Empty", "", "/opt/app/InfoCustom/_/DataListCfgUserSet.dat"}),
    [](const ::testing::TestParamInfo<LayoutPathCase>& info) { return std::string(info.param.name); });

}  // namespace
