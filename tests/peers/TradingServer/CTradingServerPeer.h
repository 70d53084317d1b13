#pragma once

// A stand-in for the brokerage's trading server: the server side of the channel protocol on a
// loopback port (key agreement 101, verification record 112, login 2010, text answers 2015,
// error answers 2009, code tables 503, public files 2016, the server time 601, raw bodies for
// other codes, the server pair 110, pushes 153/154), with switches that make it misbehave on
// purpose. Tests run it in-process; the program
// trading-server-peer runs it stand-alone for the demo.
//
// Its own code throughout: header codec, Diffie-Hellman on OpenSSL's BIGNUM, SM4-CBC through
// OpenSSL's EVP, gzip through zlib. It keeps what it received so that tests can look at the
// bytes the client sent (the login body holds a password: nothing here prints bodies).
#include "peers/TradingServer/BankTransferBook.h"
#include "peers/TradingServer/FundCustomerBook.h"
#include "peers/TradingServer/FundOrderBook.h"
#include "peers/TradingServer/FundOrderSerial.h"
#include "peers/TradingServer/FundSigningSerial.h"
#include "peers/TradingServer/HoldingsServerBook.h"
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/PolicyServerBook.h"
#include "peers/TradingServer/PolicyStaticData.h"
#include "peers/TradingServer/TradingPeerCounter.h"
#include "peers/TradingServer/TradingPeerCrypto.h"
#include "peers/TradingServer/TradingPeerFixtures.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace peers::trading {

// Where in a session a fault applies.
enum class PeerStage {
    KeyAgreement,  // the answer to the client's 101
    Login,         // the answer to the login 2010
    Answers,       // answers to requests after login (and 112)
};

enum class PeerFault {
    None,
    Drop,              // close the connection instead of answering
    Stall,             // never answer; the connection stays open and is still read
    Oversize,          // a header announcing one byte more than the client accepts at that stage
    BadChecksum,       // the plain checksum of an enciphered body is off by one
    BadContent,        // the content checksum is off by one
    BadCompression,    // compression byte 7
    BadGzipCrc,        // a gzip member whose CRC-32 does not match
    WrongCode,         // a code the client's state does not accept (2015 before login, 2010 after)
    BadPublicValue,    // key agreement: the public value p-1
    ShortLogin,        // login: a success answer one byte shorter than its records
    ChangedRequestId,  // the answer names its request id with the highest byte changed
    BadPlainLength,    // the plain length of an enciphered body one beyond the body
    LongerBody,        // a body length 4,096 bytes beyond the body that follows (whole blocks, within the limit)
};

struct STradingServerPeerOptions {
    std::string bindAddress = "127.0.0.1";  // "::1" for the IPv6 loopback
    std::uint16_t port = 0;                 // 0: the system chooses
    std::string modulusText;                // the deployment's modulus, hex text
    Block16 iv{};                           // the deployment's CBC vector
    SPeerFixtures fixtures;
    std::uint8_t helloFlag = 0;        // non-zero: the client must fetch a verification code
    int gzipMembers = 0;               // 0: answers travel uncompressed; n: as n gzip members
    bool contentChecksum = true;       // false: answers carry 0 (no content check)
    bool answerKeepAlive = true;       // answer each keep-alive 110: {first of the pair, keep-alives so far}
    bool serverPairAfterLogin = true;  // send the server pair right after a login
    std::int32_t serverPair[2] = {7, 9};
    bool logToStderr = false;               // one line per connection, login and request (never bodies)
    bool keepReceived = true;               // keep every received packet for Received() (tests); a
                                            // long-running peer turns this off
    std::set<std::string> silentFunctions;  // text and public requests of these are never answered
    int answerDelayMs = 0;                  // each answer to a request after login waits this long
    // The file the peer keeps its last fund order number in, so that a peer started again numbers
    // on past it (FundOrderSerial.h); empty: numbers start past the fixtures' at each start.
    std::string fundSerialFile;
    // Alike for the stock and bond orders' numbers and the periodic purchase plans'.
    std::string orderSerialFile;
    std::string planSerialFile;
};

// A packet as the peer received it: the header as sent, the body deciphered.
struct SPeerReceived {
    SWireHeader header;
    Bytes body;
    int session = 0;  // 1 for the first connection, and so on
};

class CTradingServerPeer {
public:
    explicit CTradingServerPeer(STradingServerPeerOptions options);
    ~CTradingServerPeer();
    CTradingServerPeer(const CTradingServerPeer&) = delete;
    CTradingServerPeer& operator=(const CTradingServerPeer&) = delete;

    // Listens and starts accepting; false with the reason when the port cannot be had or the
    // modulus is unusable.
    [[nodiscard]] bool Start(std::string& error);
    // Closes every connection and waits for the peer's threads.
    void Stop();
    [[nodiscard]] std::uint16_t Port() const { return m_port; }
    [[nodiscard]] bool ServerPairAfterLogin() const { return m_options.serverPairAfterLogin; }

    // Switches, any time, any thread.
    void SetFault(PeerStage stage, PeerFault fault);
    void SetHelloFlag(std::uint8_t flag);
    void SetAnswerKeepAlive(bool on);
    void SetGzipMembers(int members);
    void SetAnswer(const std::string& function, const std::string& text);
    void SetError(const std::string& function, std::uint32_t number, const std::string& message);
    void SetAccount(const std::string& account, SPeerAccount value);
    // While on, text and public requests of function are read and never answered.
    void SetSilentFunction(const std::string& function, bool on);
    // How the paper counter meets the arrival-th order (410411, 410611) it receives.
    void ScriptOrder(std::size_t arrival, SOrderScript script);
    void SetCodeTable(const std::string& market, SPeerCodeTable table);
    // How the conditional-order book answers a kind from now on.
    void ScriptPolicyAnswer(std::uint16_t kind, PolicyScript script);
    // How the customer service answers the conditional-order right query from now on.
    void ScriptPolicyRight(RightScript script);
    // The conditional-order book of the account (its login text): groups held, a group's state.
    [[nodiscard]] std::size_t PolicyGroupCount(const std::string& account) const;
    [[nodiscard]] std::uint8_t PolicyGroupState(const std::string& account, std::int32_t groupId) const;
    // The conditional-order book no longer holds the group (its state there is lost).
    void ForgetPolicyGroup(const std::string& account, std::int32_t groupId);
    // The account's watched stocks as (market, code), in order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> WatchedStocks(const std::string& account) const;
    // While on, answers to requests are kept back until released (a late answer).
    void HoldAnswers(bool on);
    void ReleaseHeldAnswers();
    // Slow answers: each answer to a request after login leaves this much later (real time).
    void SetAnswerDelay(int ms);
    // A missing answer: the nth request of code from now on (1 the next one) is read and never
    // answered; the connection stays open. nth 0 drops none.
    void DropAnswer(std::uint16_t code, std::size_t nth);
    // To every logged-in connection.
    void Push(std::uint16_t code, const Bytes& body);
    // To every connection past its key agreement (the client takes 110 in any state).
    void SendServerPair(std::int32_t first, std::int32_t second);
    void DropConnections();

    // What happened so far.
    [[nodiscard]] int ConnectionCount() const;
    [[nodiscard]] int LoginCount() const;
    [[nodiscard]] std::size_t HeldAnswerCount() const;
    [[nodiscard]] std::size_t DroppedAnswerCount() const;
    [[nodiscard]] std::vector<SPeerReceived> Received() const;
    [[nodiscard]] std::size_t CountReceived(std::uint16_t code) const;
    // The orders the paper counter accepted (410411, 410611).
    [[nodiscard]] std::size_t AcceptedOrderCount() const;
    // Every packet received so far, kept or not.
    [[nodiscard]] std::size_t PacketsReceived() const;
    // Waits (real time, at most timeoutMs) until condition holds; the condition is looked at
    // again after everything the peer does.
    [[nodiscard]] bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10'000) const;
    // Called after everything the peer does (tests pass plat::WakeWaiters, so a waiting UI
    // thread looks at its condition again).
    void SetObserver(std::function<void()> observer);

private:
    class CSession;
    friend class CSession;

    void AcceptLoop();
    // m_mutex held: the ended sessions leave the lists, their threads are the caller's to join
    // once it has let go of the lock (a session's last act takes it).
    [[nodiscard]] std::vector<std::thread> TakeEndedSessions();
    void Notify();
    void Record(const SWireHeader& header, const Bytes& body, int session);
    [[nodiscard]] PeerFault FaultAt(PeerStage stage) const;
    // Whether the request of code is the one chosen to go unanswered (counts it if so).
    [[nodiscard]] bool TakeDropped(std::uint16_t code);

    STradingServerPeerOptions m_options;
    CTradingPeerDh m_dh;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<std::shared_ptr<CSession>> m_sessions;
    std::vector<std::thread> m_sessionThreads;
    PeerFault m_faults[3] = {PeerFault::None, PeerFault::None, PeerFault::None};
    bool m_holdAnswers = false;
    std::vector<std::pair<std::weak_ptr<CSession>, Bytes>> m_held;
    std::uint16_t m_dropCode = 0;
    std::size_t m_dropCountdown = 0;  // requests of m_dropCode until the one dropped; 0 none
    std::size_t m_dropped = 0;
    std::vector<SPeerReceived> m_received;
    CPolicyServerBook m_policyBook;
    CHoldingsServerBook m_holdingsBook;
    RightScript m_policyRight = RightScript::Granted;
    std::map<std::string, std::string> m_answersGbk;  // answer texts in the code page, by function
    CParsedAnswers m_parsedAnswers;                   // long answer texts read once
    CQueryAnswers m_queryAnswers;                     // the paged queries' answers, made at their first pages
    CPaperCounter m_counter;
    CFundSigningSerial m_fundSigning;
    CBankTransferBook m_bankBook;
    CFundOrderBook m_fundOrders;
    CFundOrderSerial m_fundSerial;
    CStockOrderSerial m_orderSerial;
    CFundPlanSerial m_planSerial;
    CFundCustomerBook m_fundCustomers;
    std::size_t m_packetsReceived = 0;
    int m_connections = 0;
    int m_logins = 0;
    std::function<void()> m_observer;
};

}  // namespace peers::trading
