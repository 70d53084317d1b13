// What the demo's start prints and the README names is what the demo peer checks: the demo
// account's password and the passwords of its linked banks, and every other account with what
// it is for, read from the fixtures the peer loads.
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <string>

namespace {

constexpr const char* kDemo = CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo";

std::string Read(const char* path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST(DemoLogins, TheStartPrintsAndTheReadmeNamesTheDemoAccountsPasswords)
{
    std::string error;
    const auto fixtures = peers::trading::LoadPeerFixtures(kDemo, error);
    ASSERT_TRUE(fixtures) << error;
    const peers::trading::SPeerAccount& demo = fixtures->accounts.at("100200300");
    ASSERT_FALSE(demo.banks.empty()) << "the demo account has banks to transfer with";

    QProcess script;
    script.start("bash", {CALVOX_SOURCE_DIR "scripts/demo-logins.sh", kDemo});
    ASSERT_TRUE(script.waitForFinished(30'000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const std::string printed = script.readAllStandardOutput().toStdString();
    const std::string readme = Read(CALVOX_SOURCE_DIR "README.md");
    EXPECT_NE(Read(CALVOX_SOURCE_DIR "scripts/run.sh").find("scripts/demo-logins.sh"), std::string::npos)
        << "run.sh prints the logins";

    EXPECT_NE(printed.find("demo fund account 100200300, password " + demo.password), std::string::npos) << printed;
    for (const peers::trading::SPeerBank& bank : demo.banks) {
        SCOPED_TRACE(bank.code);
        EXPECT_NE(printed.find(bank.password + " (bank " + bank.code), std::string::npos) << printed;
        EXPECT_NE(readme.find(bank.password + " for bank " + bank.code), std::string::npos);
    }
    // Every other account of the fixtures with its password and what it is for; a refused one
    // with the reason the server gives.
    for (const auto& [number, account] : fixtures->accounts) {
        if (number == "100200300")
            continue;
        SCOPED_TRACE(number);
        const std::string line = "  " + number + ", password " + account.password + ": ";
        const std::size_t at = printed.find(line);
        ASSERT_NE(at, std::string::npos) << printed;
        const std::string purpose = printed.substr(at + line.size(), printed.find('\n', at) - at - line.size());
        EXPECT_EQ(purpose.find("no purpose stated"), std::string::npos) << purpose;
        if (!account.refusal.empty()) {
            EXPECT_NE(purpose.find("(refused: " + account.refusal + ")"), std::string::npos) << purpose;
        }
    }
}

}  // namespace
