// trading-server-peer: the local trading server of the demo and of manual tests.
//
//   trading-server-peer [--port N] [--bind ADDRESS] [--fixtures FOLDER] [--settings FOLDER]
//                       [--hello N] [--gzip MEMBERS] [--fault STAGE=FAULT]... [--silent FUN]...
//                       [--answer-delay MS] [--fund-serial FILE] [--order-serial FILE]
//                       [--plan-serial FILE] [--quiet] [--help]
//
// --silent leaves every request of the function FUN unanswered (a status request that never
// answers: --silent 410232). --answer-delay sends every answer after login MS milliseconds late.
// --settings names the folder that holds Deployment.ini (the program's Settings folder); by
// default the Settings folder beside this program. --fixtures defaults to the demo fixtures of
// the source tree. --fund-serial names the file the peer keeps its last fund order number in,
// so that it never hands a number out twice, however often it is started again (its book of the
// day starts anew at each start); --order-serial and --plan-serial do the same for the stock
// and bond orders' numbers and the periodic purchase plans'. It runs until
// interrupted (SIGINT or SIGTERM).
#include "peers/PeerCommandLine.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerDeployment.h"

#include "Platform/Folders.h"

#include <arpa/inet.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#ifndef TRADING_SERVER_PEER_DEMO_FIXTURES
#define TRADING_SERVER_PEER_DEMO_FIXTURES ""
#endif

namespace {

using namespace peers::trading;

// The demo's Connect.ini names this port for its local server.
constexpr int kDemoPort = 18600;

constexpr const char* kUsage =
    "usage: trading-server-peer [--port N] [--bind ADDRESS] [--fixtures FOLDER] [--settings FOLDER]\n"
    "                           [--hello N] [--gzip MEMBERS] [--fault STAGE=FAULT]...\n"
    "                           [--silent FUN]... [--answer-delay MS] [--fund-serial FILE]\n"
    "                           [--order-serial FILE] [--plan-serial FILE] [--quiet] [--help]\n"
    "  --port N        0-65535 (default 18600; 0: one the system gives)\n"
    "  --bind ADDRESS  an IPv4 or IPv6 address (default 127.0.0.1)\n"
    "  STAGE: key, login, answers\n"
    "  FAULT: drop, stall, oversize, bad-checksum, bad-content, bad-compression, bad-gzip-crc,\n"
    "         wrong-code, bad-public-value, short-login, none\n";

int Usage(const std::string& why)
{
    std::fprintf(stderr, "trading-server-peer: %s\n%s", why.c_str(), kUsage);
    return 2;
}

bool IsIpAddress(const std::string& text)
{
    in6_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1 || ::inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool ParseFault(const std::string& text, PeerStage& stage, PeerFault& fault)
{
    static const std::map<std::string, PeerStage> stages{
        {"key", PeerStage::KeyAgreement}, {"login", PeerStage::Login}, {"answers", PeerStage::Answers}};
    static const std::map<std::string, PeerFault> faults{
        {"none", PeerFault::None},
        {"drop", PeerFault::Drop},
        {"stall", PeerFault::Stall},
        {"oversize", PeerFault::Oversize},
        {"bad-checksum", PeerFault::BadChecksum},
        {"bad-content", PeerFault::BadContent},
        {"bad-compression", PeerFault::BadCompression},
        {"bad-gzip-crc", PeerFault::BadGzipCrc},
        {"wrong-code", PeerFault::WrongCode},
        {"bad-public-value", PeerFault::BadPublicValue},
        {"short-login", PeerFault::ShortLogin},
    };
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    const auto s = stages.find(text.substr(0, equals));
    const auto f = faults.find(text.substr(equals + 1));
    if (s == stages.end() || f == faults.end())
        return false;
    stage = s->second;
    fault = f->second;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    STradingServerPeerOptions options;
    options.port = kDemoPort;
    options.logToStderr = true;
    options.keepReceived = false;  // it runs for as long as the demo does
    std::string fixtures = TRADING_SERVER_PEER_DEMO_FIXTURES;
    std::string settings = plat::ProgramFolder() + "Settings";
    std::vector<std::pair<PeerStage, PeerFault>> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // A number option's value, whole and in range.
        auto number = [&](std::uint64_t max) { return peers::ParseWholeNumber(v, max); };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--quiet") {
            options.logToStderr = false;
        } else if (!value(v)) {
            return Usage("unknown or incomplete option " + arg);
        } else if (arg == "--port") {
            const auto port = peers::ParsePort(v);
            if (!port)
                return Usage("not a port (0-65535): '" + v + "'");
            options.port = *port;
        } else if (arg == "--bind") {
            if (!IsIpAddress(v))
                return Usage("not an IPv4 or IPv6 address: '" + v + "'");
            options.bindAddress = v;
        } else if (arg == "--fixtures") {
            fixtures = v;
        } else if (arg == "--settings") {
            settings = v;
        } else if (arg == "--hello") {
            const auto hello = number(255);
            if (!hello)
                return Usage("not a hello flag (0-255): '" + v + "'");
            options.helloFlag = static_cast<std::uint8_t>(*hello);
        } else if (arg == "--gzip") {
            const auto members = number(1000);
            if (!members)
                return Usage("not a member count (0-1000): '" + v + "'");
            options.gzipMembers = static_cast<int>(*members);
        } else if (arg == "--silent") {
            options.silentFunctions.insert(v);
        } else if (arg == "--answer-delay") {
            const auto delay = number(3'600'000);
            if (!delay)
                return Usage("not a delay in milliseconds (0-3600000): '" + v + "'");
            options.answerDelayMs = static_cast<int>(*delay);
        } else if (arg == "--fund-serial") {
            options.fundSerialFile = v;
        } else if (arg == "--order-serial") {
            options.orderSerialFile = v;
        } else if (arg == "--plan-serial") {
            options.planSerialFile = v;
        } else if (arg == "--fault") {
            PeerStage stage{};
            PeerFault fault{};
            if (!ParseFault(v, stage, fault))
                return Usage("bad fault " + v);
            faults.emplace_back(stage, fault);
        } else {
            return Usage("unknown option " + arg);
        }
    }

    std::string error;
    if (!LoadPeerDeployment(settings + "/Deployment.ini", options, error)) {
        std::fprintf(stderr, "trading-server-peer: %s\n", error.c_str());
        return 1;
    }
    auto loaded = LoadPeerFixtures(fixtures, error);
    if (!loaded) {
        std::fprintf(stderr, "trading-server-peer: %s\n", error.c_str());
        return 1;
    }
    options.fixtures = std::move(*loaded);

    // The signals are taken by sigwait below, never by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CTradingServerPeer peer(std::move(options));
    for (const auto& [stage, fault] : faults)
        peer.SetFault(stage, fault);
    if (!peer.Start(error)) {
        std::fprintf(stderr, "trading-server-peer: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "trading-server-peer: listening on port %u with the fixtures of %s\n", peer.Port(),
                 fixtures.c_str());
    int received = 0;
    sigwait(&signals, &received);
    peer.Stop();
    return 0;
}
