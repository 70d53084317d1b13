/*
 * Serves one client connection of the peer from accept to close. Run reads packet after packet and
 * hands each on by the session's state, which goes from WaitKey through KeysAgreed to LoggedIn:
 * the key exchange first, then the login, then requests. A request passes OnRequest, which may
 * leave it unanswered or refuse it, and AnswerBody, which picks the answer from the books and
 * fixtures; Answer then applies the stage's fault, delay or hold, and BuildPacket frames and
 * enciphers the bytes. The books and options belong to the peer and are shared under its m_mutex,
 * which is let go before a packet is built or sent, because BuildPacket and Answer take it
 * themselves.
 */
#include "peers/TradingServer/CTradingPeerSession.h"

#include "peers/TradingServer/FundDocumentAnswers.h"
#include "peers/TradingServer/NewIssueOrders.h"
#include "peers/TradingServer/PriceLimits.h"
#include "peers/TradingServer/TradingPeerCounter.h"

#include "peers/TradingServer/TradingPeerServices.h"

#include "Platform/GbkCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace peers::trading {
namespace {

// Packet codes. An answer usually carries its request's own code; a refused request is answered
// with kCodeError instead, while a refused login keeps kCodeLogin and tells the refusal by a
// leading 0.
constexpr std::uint16_t kCodeKey = 101;
constexpr std::uint16_t kCodeServerPair = 110;
constexpr std::uint16_t kCodeVerification = 112;
constexpr std::uint16_t kCodeLogin = 2010;
constexpr std::uint16_t kCodeError = 2009;
constexpr std::uint16_t kCodeText = 2015;
constexpr std::uint16_t kCodeQuote = 502;
constexpr std::uint16_t kCodeWatchedList = 7001;
constexpr std::uint16_t kCodePublicFile = 2016;
constexpr std::uint16_t kCodeCodeTable = 503;
constexpr std::uint16_t kCodePolicyRight = 15001;
constexpr std::uint16_t kCodeServerTime = 601;

// The client refuses bodies above these before it reads them, by its state.
constexpr std::uint32_t kLimitBeforeLogin = 51'200;
// The three limits serve PeerFault::Oversize, whose header announces one byte more than the limit
// in force, such as 204,801 while logging in.
constexpr std::uint32_t kLimitLoggingIn = 204'800;
constexpr std::uint32_t kLimitLoggedIn = 5'120'000;
// What PeerFault::LongerBody adds to a body length: whole cipher blocks, so only the bytes
// that follow can tell.
constexpr std::uint32_t kLongerBodyBytes = 4'096;
// The client never sends more than 10 MiB (plus cipher padding); anything larger is garbage.
constexpr std::uint32_t kLargestClientBody = 10'485'760 + 16;

// Login body fields the server reads.
constexpr std::size_t kLoginBodySize = 843;
// The password, account and code fields end at 46, 773 and 821, so the one check against
// kLoginBodySize (843) covers reading all three.
constexpr std::size_t kPasswordOffset = 13, kPasswordSize = 33;
constexpr std::size_t kAccountOffset = 709, kAccountSize = 64;
constexpr std::size_t kCodeOffset = 813, kCodeSize = 8;
// Request buffers: the text length + 1 at 707, the text from 727.
constexpr std::size_t kRequestLengthOffset = 707;
constexpr std::size_t kRequestTextOffset = 727;
// Both key packets, the client's and the answer, carry their public value as text from this
// offset, ended by a zero byte.
constexpr std::size_t kKeyValueOffset = 44;

// Answers with these codes go out unenciphered: 112, which a client may ask for before login, and
// the 500s. So 502 and 503 are plain, while 601, 2009 and 2015 are enciphered.
bool IsPlainCode(std::uint16_t code)
{
    return code == kCodeVerification || (code >= 500 && code <= 599);
}

// The request text of a text or public request buffer: from 727, as long as its length says.
std::string RequestText(const Bytes& request)
{
    // This also covers the length field at 707, which lies before the text and so is present in
    // any buffer that gets past this line.
    if (request.size() <= kRequestTextOffset)
        return {};
    const std::uint32_t declared = GetU32(request.data() + kRequestLengthOffset);
    const std::size_t available = request.size() - kRequestTextOffset;
    // The smaller of the two lengths counts, so a declared length beyond the packet cannot read
    // past its end: an 800-byte request that declares 200 gives at most its last 73 bytes.
    return FieldText(std::span(request).subspan(kRequestTextOffset, std::min<std::size_t>(declared, available)));
}

// Layout: four zero bytes, the error number at 4, the message in the code page from 8 and a
// closing zero byte, which the + 1 leaves room for.
Bytes ErrorAnswer(std::uint32_t number, const std::string& utf8Message)
{
    const std::string gbk = plat::Utf8ToGbk(utf8Message);
    Bytes body(8 + gbk.size() + 1, 0);
    PutU32(body.data() + 4, number);
    std::memcpy(body.data() + 8, gbk.data(), gbk.size());
    return body;
}

}  // namespace

// Takes over fd, which the destructor closes. The client's address and port are kept because
// OnClientKey sends them back in the key answer.
CTradingServerPeer::CSession::CSession(CTradingServerPeer& peer, int fd, int number)
    : m_peer(peer), m_fd(fd), m_number(number)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // If the call fails, the address and port keep their initial values and the session goes on.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        if (address.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
            std::memcpy(m_clientAddress.data(), &v4->sin_addr, 4);
            m_clientPort = ntohs(v4->sin_port);
        } else {
            // Any family but AF_INET is read as IPv6. The answer has room for four address bytes
            // only, so for these clients just the port is kept.
            m_ipv6 = true;
            m_clientPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
        }
    }
}

CTradingServerPeer::CSession::~CSession()
{
    // The descriptor is closed here and not in Shutdown. Closing it while another thread still
    // reads or sends could let the system give the same number to a new connection.
    if (m_fd >= 0)
        ::close(m_fd);
}

// Ends the traffic both ways but keeps the descriptor. A recv that is blocked in ReadPacket
// returns, ReadPacket gives false and Run leaves its loop.
void CTradingServerPeer::CSession::Shutdown()
{
    ::shutdown(m_fd, SHUT_RDWR);
}

void CTradingServerPeer::CSession::Log(const std::string& line) const
{
    // The number tells the lines of several connections apart.
    if (m_peer.m_options.logToStderr)
        std::fprintf(stderr, "trading-server-peer: #%d %s\n", m_number, line.c_str());
}

// Sends the whole packet or gives false. The lock is held across all the partial sends, since
// packets sent from different threads would otherwise mix their bytes on the stream.
bool CTradingServerPeer::CSession::SendPacket(const Bytes& packet)
{
    std::lock_guard lock(m_sendMutex);
    std::size_t done = 0;
    while (done < packet.size()) {
        // MSG_NOSIGNAL turns a send to a closed connection into an error return; without it
        // SIGPIPE would by default end the whole test process.
        const ssize_t n = ::send(m_fd, packet.data() + done, packet.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Gives false when the connection ends, even in the middle of a packet, or when the header
// announces too much. Bytes read beyond this packet stay in m_in between m_inStart and m_inEnd and
// are the first that the next call takes.
bool CTradingServerPeer::CSession::ReadPacket(SWireHeader& header, Bytes& body)
{
    // Reads through a buffer: a header and its body usually arrive together.
    auto readExact = [this](std::uint8_t* p, std::size_t length) {
        std::size_t done = 0;
        while (done < length) {
            // The buffer is refilled only once it is empty, so buffered bytes go out before newer
            // ones from the socket and the order of the stream is kept.
            if (m_inStart == m_inEnd) {
                if (length - done >= m_in.size()) {  // large bodies go straight to their place
                    const ssize_t n = ::recv(m_fd, p + done, length - done, 0);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n <= 0)
                        return false;
                    done += static_cast<std::size_t>(n);
                    continue;
                }
                const ssize_t n = ::recv(m_fd, m_in.data(), m_in.size(), 0);
                if (n < 0 && errno == EINTR)
                    continue;
                // 0 means the client closed its side, a negative value an error; both end the
                // session.
                if (n <= 0)
                    return false;
                m_inStart = 0;
                m_inEnd = static_cast<std::size_t>(n);
            }
            // Takes what is needed or what is there, whichever is less. With 100 bytes buffered
            // and 44 wanted, 56 stay for the next read.
            const std::size_t take = std::min(length - done, m_inEnd - m_inStart);
            std::memcpy(p + done, m_in.data() + m_inStart, take);
            m_inStart += take;
            done += take;
        }
        return true;
    };
    std::uint8_t raw[kHeaderSize];
    if (!readExact(raw, kHeaderSize))
        return false;
    header = DecodeHeader(raw);
    // Checked before the body is allocated, so a garbage length cannot claim gigabytes of memory.
    if (header.bodyLength > kLargestClientBody) {
        Log("a header announces " + std::to_string(header.bodyLength) + " body bytes; closing");
        return false;
    }
    body.assign(header.bodyLength, 0);
    // An empty body succeeds without touching the socket, as the loop has nothing to read.
    return readExact(body.data(), body.size());
}

// Turns body into plain bytes in place and rewrites the header's lengths to match. An unenciphered
// body passes with just its content checksum checked. False means the connection is to be closed.
bool CTradingServerPeer::CSession::Decipher(SWireHeader& header, Bytes& body) const
{
    if (header.compression != 0) {
        Log("the client sent a compressed body; closing");
        return false;
    }
    if (header.encrypted != 0) {
        // The cipher works in blocks of 16 bytes, and plainLength says how many of the deciphered
        // bytes count. A 20-byte text arrives as 32 bytes with plainLength 20; 0 or 33 would be
        // refused, and so is any enciphered body before a key exists.
        if (!m_haveKey || body.size() % 16 != 0 || header.plainLength == 0 || header.plainLength > body.size()) {
            Log("an enciphered body with impossible lengths; closing");
            return false;
        }
        auto plain = Sm4CbcDecrypt(m_key, m_peer.m_options.iv, body);
        if (!plain)
            return false;
        // Cuts the padding off first, because the plain checksum covers the text without it.
        plain->resize(header.plainLength);
        if (SumBytes(*plain) != header.plainChecksum) {
            Log("the plain checksum does not match; closing");
            return false;
        }
        body = std::move(*plain);
        header.bodyLength = header.plainLength;
        header.encrypted = 0;
    }
    // A checksum of 0 means that the client sent none. Otherwise it is the sum of the bytes plus
    // the packet code: bytes that add up to 300 under code 2015 need 2315.
    if (header.contentChecksum != 0 && SumBytes(body) + header.code != header.contentChecksum) {
        Log("the content checksum does not match; closing");
        return false;
    }
    return true;
}

// The session's loop, which ends when a read fails or a handler gives false. The order of the
// branches matters: the key packet and the keep-alive are raw and must be taken before Decipher,
// and a closed door for everything else in WaitKey comes before it too, as there is no key yet.
void CTradingServerPeer::CSession::Run()
{
    for (;;) {
        SWireHeader header;
        Bytes body;
        if (!ReadPacket(header, body))
            break;
        const State state = m_state.load();
        bool keep = true;
        if (header.code == kCodeKey && state == State::WaitKey) {
            m_peer.Record(header, body, m_number);
            keep = OnClientKey(body);
        } else if (header.code == kCodeServerPair) {
            // A keep-alive is taken in any state and recorded and counted even if it is not
            // answered.
            m_peer.Record(header, body, m_number);
            bool answer = false;
            {
                // The option is copied under the lock and the send happens outside it, so a slow
                // socket does not hold up the other connections.
                std::lock_guard lock(m_peer.m_mutex);
                answer = m_peer.m_options.answerKeepAlive;
            }
            // The second value counts the keep-alives of this connection, so a test can tell
            // which one the client has had answered.
            ++m_keepAlives;
            if (answer)
                keep = SendPacket(BuildServerPair(m_peer.m_options.serverPair[0], m_keepAlives));
        } else if (state == State::WaitKey) {
            Log("code " + std::to_string(header.code) + " before the key agreement; closing");
            keep = false;
        } else if (const SWireHeader sent = header; !Decipher(header, body)) {
            keep = false;
        } else {
            // Records the header as it came over the wire, since Decipher has rewritten the
            // lengths in header, together with the deciphered body.
            m_peer.Record(sent, body, m_number);
            // A refused login leaves the state at KeysAgreed, so the client may try again on the
            // same connection. The verification code is answered before login because the login
            // itself may need it; other early requests are ignored and the connection stays open.
            if (header.code == kCodeLogin && state == State::KeysAgreed)
                keep = OnLogin(body);
            else if (header.code == kCodeVerification || state == State::LoggedIn)
                keep = OnRequest(header, body);
            else
                Log("code " + std::to_string(header.code) + " before login is ignored");
        }
        if (!keep)
            break;
    }
    // The state and m_ended are set before Notify, so whoever it wakes already sees the session as
    // ended.
    Shutdown();
    m_state = State::WaitKey;
    m_ended = true;
    m_peer.Notify();
}

// Agrees the session key: reads the client's public value, makes a key pair for this connection,
// derives the shared secret and answers with the own public value. False closes the connection.
bool CTradingServerPeer::CSession::OnClientKey(const Bytes& body)
{
    const PeerFault fault = m_peer.FaultAt(PeerStage::KeyAgreement);
    if (fault == PeerFault::Drop)
        return false;
    // Stays in WaitKey with no key set, so the client waits on an open connection.
    if (fault == PeerFault::Stall)
        return true;
    // The packet needs at least 45 bytes: the 44 before the value and the closing zero byte.
    if (body.size() < kKeyValueOffset + 1 || body.back() != 0) {
        Log("the client's key packet is malformed; closing");
        return false;
    }
    const std::string clientText = FieldText(std::span(body).subspan(kKeyValueOffset));
    const auto pair = m_peer.m_dh.MakeKeyPair();
    if (!pair)
        return false;
    const auto shared = m_peer.m_dh.Agree(clientText, *pair);
    if (!shared) {
        Log("the client's public value is refused; closing");
        return false;
    }
    // Under BadPublicValue only the text on the wire is wrong; the key below still comes from the
    // real pair.
    const std::string serverText =
        fault == PeerFault::BadPublicValue ? m_peer.m_dh.ModulusMinusOneText() : CTradingPeerDh::PublicText(*pair);
    Bytes answer(kKeyValueOffset + serverText.size() + 1, 0);
    // The four address bytes are copied in network order as the socket gave them; for an IPv6
    // client they stay zero.
    if (!m_ipv6)
        std::memcpy(answer.data(), m_clientAddress.data(), 4);
    {
        std::lock_guard lock(m_peer.m_mutex);
        // When this flag is not 0, OnLogin asks for the verification code.
        answer[6] = m_peer.m_options.helloFlag;
    }
    // The port goes in as a number, already turned to host order by the constructor.
    PutU32(answer.data() + 8, m_clientPort);
    std::memcpy(answer.data() + kKeyValueOffset, serverText.data(), serverText.size());
    // The key is set before the state, so whoever sees KeysAgreed finds the key in place.
    m_key = SessionKeyOf(*shared);
    m_haveKey = true;
    m_state = State::KeysAgreed;
    // These two faults are made by Answer. The packet below is built with no fault, so other
    // faults set for this stage, such as a bad checksum, do not touch the key answer. Both ways
    // send it unenciphered, as the client cannot derive the key before reading it.
    if (fault == PeerFault::Oversize || fault == PeerFault::WrongCode) {
        return Answer(PeerStage::KeyAgreement, kCodeKey, 0, answer, false, false);
    }
    Log("keys agreed");
    return SendPacket(BuildPacket(kCodeKey, 0, answer, false, PeerFault::None));
}

// Checks account, password and, if asked for, the verification code, and answers under the login
// code. The answer starts with 1 and the record count, followed by the records, or with two zeros
// followed by the reason as text. A refusal keeps the connection; a body that is too short closes
// it.
bool CTradingServerPeer::CSession::OnLogin(const Bytes& body)
{
    if (body.size() < kLoginBodySize) {
        Log("a login body of " + std::to_string(body.size()) + " bytes; closing");
        return false;
    }
    const std::string account = plat::GbkToUtf8(FieldText(std::span(body).subspan(kAccountOffset, kAccountSize)));
    // Left in the code page, unlike the account: the fixture's password is converted for the
    // comparison instead.
    const std::string password = FieldText(std::span(body).subspan(kPasswordOffset, kPasswordSize));
    const std::string code = FieldText(std::span(body).subspan(kCodeOffset, kCodeSize));

    std::string refusal;
    Bytes records;
    std::uint32_t count = 0;
    {
        // Held while the records are encoded, since another connection may change the accounts'
        // passwords meanwhile. The answer is built from the copies after the lock is gone.
        std::lock_guard lock(m_peer.m_mutex);
        const auto& options = m_peer.m_options;
        const auto found = options.fixtures.accounts.find(account);
        // An unknown account and a wrong password give the same text. The fixture's own refusal
        // comes after this test, so it is told only to a client with the right password.
        if (found == options.fixtures.accounts.end() || plat::Utf8ToGbk(found->second.password) != password) {
            refusal = "资金账号或密码错误";
        } else if (!found->second.refusal.empty()) {
            refusal = found->second.refusal;
        } else if (options.helloFlag != 0 && code != options.fixtures.verification.code.substr(0, kCodeSize)) {
            // The login body has eight bytes for the code, so a longer fixture code is compared by
            // its first eight.
            refusal = "验证码错误";
        } else {
            for (const SPeerAccountRecord& record : found->second.records) {
                const Bytes encoded = EncodeAccountRecord(record);
                records.insert(records.end(), encoded.begin(), encoded.end());
            }
            count = static_cast<std::uint32_t>(found->second.records.size());
        }
    }
    Bytes answer;
    if (!refusal.empty()) {
        Log("login of " + account + " refused");
        const std::string reason = plat::Utf8ToGbk(refusal);
        // The first eight bytes stay zero, which marks the refusal, and the last byte ends the
        // text.
        answer.assign(8 + reason.size() + 1, 0);
        std::memcpy(answer.data() + 8, reason.data(), reason.size());
    } else {
        Log("login of " + account + " with " + std::to_string(count) + " records");
        answer.assign(8, 0);
        PutU32(answer.data(), 1);
        PutU32(answer.data() + 4, count);
        answer.insert(answer.end(), records.begin(), records.end());
        // One byte goes missing at the end, so the count announces more than the body holds.
        if (m_peer.FaultAt(PeerStage::Login) == PeerFault::ShortLogin)
            answer.pop_back();
    }
    if (!Answer(PeerStage::Login, kCodeLogin, 0, answer, true, false))
        return false;
    // After a refusal or with a fault set for the login, the session does not become logged in,
    // even though an answer may have been sent.
    if (!refusal.empty() || m_peer.FaultAt(PeerStage::Login) != PeerFault::None)
        return true;
    m_state = State::LoggedIn;
    m_account = account;
    {
        std::lock_guard lock(m_peer.m_mutex);
        ++m_peer.m_logins;
    }
    // Follows the login answer without being asked for. It is sent raw, like the answers to
    // keep-alives.
    if (m_peer.m_options.serverPairAfterLogin)
        return SendPacket(BuildServerPair(m_peer.m_options.serverPair[0], m_peer.m_options.serverPair[1]));
    return true;
}

// Finds the body for a request and sets answerCode to the request's code, or to kCodeError for a
// refusal. The first source that has an answer wins, so the order of the steps below is the order
// of precedence. The method is const for the session, yet it changes the peer's books and
// accounts.
Bytes CTradingServerPeer::CSession::AnswerBody(std::uint16_t code, const Bytes& request,
                                               std::uint16_t& answerCode) const
{
    // Held to the end, so a request sees and changes the books in one piece while other
    // connections wait.
    std::lock_guard lock(m_peer.m_mutex);
    const SPeerFixtures& fixtures = m_peer.m_options.fixtures;
    // The date and time are taken once from the fixtures' server time and used throughout, so the
    // parts of one answer agree.
    const auto [today, now] = PeerDateTime(fixtures.serverTime);
    const SBookContext book{
        m_peer.m_answersGbk,   fixtures.quotes,     today, now, &m_peer.m_parsedAnswers, &m_peer.m_fundSerial,
        &m_peer.m_orderSerial, &m_peer.m_planSerial};
    answerCode = code;
    if (code == kCodeVerification)
        return EncodeVerificationRecord(fixtures.verification);
    if (code == kCodeText || code == kCodePublicFile) {
        const std::string text = RequestText(request);
        const std::string function = FunctionOf(text);
        // A request of one market ("<function>@<market>") may have an answer or refusal of its own.
        const std::string market = TableValue(text, "market");
        // The narrower key goes first: for function 410203 and market 1 it is "410203@1", then
        // "410203". A scripted error also comes before every book, so the request changes nothing.
        auto error = market.empty() ? fixtures.errors.end() : fixtures.errors.find(function + "@" + market);
        if (error == fixtures.errors.end())
            error = fixtures.errors.find(function);
        if (error != fixtures.errors.end()) {
            answerCode = kCodeError;
            return ErrorAnswer(error->second.number, error->second.message);
        }
        if (code == kCodePublicFile) {
            // The fixtures name their files in UTF-8, while the request's text is in the code
            // page.
            const std::string name = plat::GbkToUtf8(FirstTableValue(text));
            if (const auto file = fixtures.publicFiles.find(name); file != fixtures.publicFiles.end())
                return TextAnswer(PublicFileAnswerText(file->first, file->second));
            answerCode = kCodeError;
            return ErrorAnswer(1, "模拟服务器没有公共文件" + name);
        }
        if (auto reset = m_peer.m_holdingsBook.CostReset(m_account, text))
            return TextAnswer(*reset);
        // The password changes of the logged-in account; the next login needs the new one.
        if (function == "410302" || function == "410303") {
            // The entry exists, because text requests get here only after a login and m_account
            // was found in this map then.
            SPeerAccount& account = m_peer.m_options.fixtures.accounts[m_account];
            if (function == "410302") {
                // Kept in UTF-8 as the fixtures write it; OnLogin converts it back for its
                // comparison.
                account.password = plat::GbkToUtf8(TableValue(text, "newpwd"));
                const std::string cert = account.records.empty() ? std::string() : account.records[0].certificate;
                return TextAnswer(plat::Utf8ToGbk("FUN=410302&TBL_OUT=custcert,msgok;" + cert + ",交易密码修改成功;"));
            }
            if (plat::GbkToUtf8(TableValue(text, "oldfundpwd")) != account.fundPassword) {
                answerCode = kCodeError;
                return ErrorAnswer(1, "原资金密码错误");
            }
            account.fundPassword = plat::GbkToUtf8(TableValue(text, "newfundpwd"));
            return TextAnswer(plat::Utf8ToGbk("FUN=410303&TBL_OUT=msgok;资金密码修改成功;"));
        }
        if (function == "411018")
            return TextAnswer(m_peer.m_fundSigning.Sign());
        // A later page of a query is cut from the answer made at its first page.
        if (auto page = m_peer.m_queryAnswers.LaterPage(m_account, text))
            return TextAnswer(*page);
        // An answer with what the books changed: the costs, the money the bank transfers moved,
        // the shares the fund orders took and the fund orders of today, the customer's kept changes;
        // then its page, dated.
        // Each step hands on the text it was given, unmoved, when it changes nothing in it.
        const auto booked = [&](std::string answerText) {
            std::string body = m_peer.m_holdingsBook.ApplyCosts(m_account, std::move(answerText));
            body = m_peer.m_fundOrders.Apply(m_account, function, std::move(body));
            body = m_peer.m_fundCustomers.Apply(m_account, function, std::move(body));  // the customer's kept changes
            // The fixture's orders and trades of the day are of the last session that opened.
            const bool dayList = function == "410510" || function == "410512";
            // The date is set before the range filter below, which has to see the rows with the
            // dates the client will see.
            body = WithDate(std::move(body), dayList ? SessionDate(book.date, book.time) : book.date, book.time);
            if (IsDatedQuery(function))
                body = RowsInRange(body, text);
            // The finished answer is handed over last, so later pages are cut from the same rows
            // even if an order changes the books between two pages.
            return m_peer.m_queryAnswers.Page(m_account, text, std::move(body));
        };
        // The OTC fund orders go to the fund order book, which takes their shares.
        if (auto fundOrder = m_peer.m_fundOrders.Accept(m_account, function, text, book.date, book.time,
                                                        m_peer.m_answersGbk, m_peer.m_fundSerial))
            return TextAnswer(*fundOrder);
        // A cancel of one of those orders frees its shares; other fund cancels go to the counter.
        std::string fundRefusal;
        // There are three outcomes: nothing when the request is not a cancel of an order in this
        // book, which lets it go on to the counter; a refusal text; or the answer.
        if (auto cancelled = m_peer.m_fundOrders.Cancel(m_account, function, text, &fundRefusal)) {
            if (!fundRefusal.empty()) {
                answerCode = kCodeError;
                return ErrorAnswer(1, fundRefusal);
            }
            return TextAnswer(*cancelled);
        }
        // Account openings, changes of the customer's record and e-contract signings are kept.
        if (auto kept = m_peer.m_fundCustomers.Accept(m_account, function, text))
            return TextAnswer(*kept);
        // The paper counter answers from the account's book: orders, cancels, funds, holdings,
        // today's orders and trades, maximum quantities.
        if (CPaperCounter::Answers(function)) {
            // When the counter gives nothing for a function it knows, the request goes on to the
            // fixtures' answers below.
            if (auto counted = m_peer.m_counter.Answer(m_account, text, book)) {
                if (!counted->refusal.empty()) {
                    answerCode = kCodeError;
                    return ErrorAnswer(1, counted->refusal);
                }
                return TextAnswer(booked(std::move(counted->text)));
            }
        }
        // The bank functions go to the bank book, which keeps the accounts' bank balances.
        if (function == "410605" || function == "410606" || function == "410608") {
            // The bank's rules may differ by currency: for moneytype 1 the key "410211@1" is tried
            // before the plain "410211".
            auto rules = m_peer.m_answersGbk.find("410211@" + TableValue(text, "moneytype"));
            if (rules == m_peer.m_answersGbk.end())
                rules = m_peer.m_answersGbk.find("410211");
            const auto records = m_peer.m_answersGbk.find("410608");
            const auto account = fixtures.accounts.find(m_account);
            // Stays at 0 cents for a query or a refused transfer, and then the counter's book is
            // left alone.
            SBankMove moved;
            // Dereferenced without a check because the book answers each of the three functions
            // tested above. A new function in that test needs an answer in the book as well.
            const std::string answer = *m_peer.m_bankBook.Answer(
                m_account, function, text, rules != m_peer.m_answersGbk.end() ? &rules->second : nullptr,
                records != m_peer.m_answersGbk.end() ? &records->second : nullptr,
                account != fixtures.accounts.end() ? account->second.fundPassword : std::string(), book.time, &moved,
                [&](const std::string& moneytype) {
                    // Bounds a transfer to the bank by what the account has free in that currency
                    // now. It runs within this call, under the lock already held.
                    return m_peer.m_counter.Book(m_account).AvailableFunds(book, moneytype);
                });
            // The money a transfer moved is the counter's book's, as every other movement is.
            if (moved.cents != 0)
                m_peer.m_counter.Book(m_account).MoveFunds(moved.moneytype, moved.cents,
                                                           moved.cents > 0 ? "银行转证券" : "证券转银行", book);
            // The day's transfers the fixture lists happened by the clock, as its fund flows say.
            return TextAnswer(TimesNoLaterThan(WithDate(answer, book.date, book.time), "opertime", book.time));
        }
        // An answer for the request's first value (a dictionary item, an account), for its
        // security, then for the logged-in account goes first.
        auto answer = m_peer.m_answersGbk.find(function + "@" + FirstTableValue(text));
        if (answer == m_peer.m_answersGbk.end())
            answer = m_peer.m_answersGbk.find(function + "@" + TableValue(text, "stkcode"));
        // A market's answer ranks below one for the security and above one for the account; it is
        // skipped when the request names no market.
        if (answer == m_peer.m_answersGbk.end() && !market.empty())
            answer = m_peer.m_answersGbk.find(function + "@" + market);
        if (answer == m_peer.m_answersGbk.end())
            answer = m_peer.m_answersGbk.find(function + "@" + m_account);
        if (answer == m_peer.m_answersGbk.end())
            answer = m_peer.m_answersGbk.find(function);
        if (answer != m_peer.m_answersGbk.end()) {
            // The security information gives the counter's price limits, from the previous close.
            if (function == "410203")
                return TextAnswer(booked(WithPriceLimits(answer->second, m_peer.m_answersGbk, fixtures.quotes)));
            return TextAnswer(booked(answer->second));
        }
        // A function without an answer gets an error that names it, so the client does not wait in
        // vain and a test shows what its fixtures lack.
        answerCode = kCodeError;
        return ErrorAnswer(1, "模拟服务器没有功能号" + function + "的应答");
    }
    // A fixture's raw body replaces the built answers below, but not those for verification, text
    // or public files, which have returned by now.
    if (const auto raw = fixtures.rawBodies.find(code); raw != fixtures.rawBodies.end())
        return raw->second;
    // Shares code 503 with the code tables, so it must be told apart before the general branch for
    // that code.
    if (code == kCodeCodeTable && IsPolicyStaticRequest(request))
        return PolicyStaticAnswer(request, fixtures.policyStaticCodes, fixtures.quotes,
                                  static_cast<std::uint32_t>(SessionDate(today, now)));
    // Shares its code with the policy right answer and has to be tested before it.
    if (code == kCodePolicyRight && IsFundDocumentRequest(request))
        return FundDocumentAnswer(request);
    if (code == kCodePolicyRight)
        return PolicyRightAnswer(request, m_peer.m_policyRight);
    if (code == kCodeCodeTable) {
        // The first four bytes, zero bytes included, are the key of the table. A shorter request
        // gives an empty key, and a market without a table is passed on as nullptr.
        const std::string market = request.size() >= 4 ? std::string(request.begin(), request.begin() + 4) : "";
        const auto table = fixtures.codeTables.find(market);
        return CodeTableAnswer(request, table != fixtures.codeTables.end() ? &table->second : nullptr);
    }
    if (code == kCodeServerTime)
        return ServerTimeAnswer(fixtures.serverTime);
    if (code == kCodeQuote)
        return m_peer.m_counter.Quote(m_account, request, book);
    // An empty watched list: a count of 0 and its 16-byte head.
    if (code == kCodeWatchedList)
        return Bytes(16, 0);
    answerCode = kCodeError;
    return ErrorAnswer(1, "模拟服务器没有通道功能" + std::to_string(code) + "的应答");
}

// Decides first whether the request is answered at all, then whether it is refused, and then which
// book answers. True keeps the connection open, also when nothing is sent.
bool CTradingServerPeer::CSession::OnRequest(const SWireHeader& header, const Bytes& body)
{
    if (m_peer.TakeDropped(header.code)) {
        Log("request " + std::to_string(header.code) + " id " + std::to_string(header.requestId) +
            " is left unanswered on purpose");
        return true;
    }
    if (header.code == kCodeText || header.code == kCodePublicFile) {
        const std::string function = FunctionOf(RequestText(body));
        SOrderScript order;
        {
            // The lock ends with this block, before the refusal is sent, since Answer takes the
            // same mutex.
            std::lock_guard lock(m_peer.m_mutex);
            if (m_peer.m_options.silentFunctions.contains(function)) {
                Log("request " + function + " id " + std::to_string(header.requestId) + " is left unanswered");
                return true;
            }
            // Each order that gets here takes the next scripted arrival, even if it is refused
            // afterwards; one of a silent function does not, as it has returned already. A
            // scripted refusal goes before the one for new issues.
            if (header.code == kCodeText && (function == "410411" || function == "410611")) {
                order = m_peer.m_counter.NextArrival();
                if (order.refusal.empty())
                    order.refusal =
                        NewIssueOrderRefusal(m_peer.m_answersGbk, m_peer.m_options.fixtures.accounts, m_account, body);
            }
        }
        // Tested before the refusal, so an order scripted as silent gets no reply even when a
        // refusal was found for it.
        if (order.silent) {
            Log("order id " + std::to_string(header.requestId) + " is left unanswered");
            return true;
        }
        // Refused here, the order does not reach AnswerBody and leaves its books unchanged.
        if (!order.refusal.empty())
            return Answer(PeerStage::Answers, kCodeError, header.requestId, ErrorAnswer(1, order.refusal),
                          !IsPlainCode(kCodeError), true);
    }
    if (CPolicyServerBook::IsPolicyKind(header.code)) {
        SPolicyAnswer policy;
        {
            std::lock_guard lock(m_peer.m_mutex);
            const auto [date, time] = PeerDateTime(m_peer.m_options.fixtures.serverTime);
            // The book chooses the answer's code, which need not be the request's, so the choice
            // to encipher below goes by the answer's code.
            policy = m_peer.m_policyBook.Answer(m_account, header.code, body,
                                                {static_cast<std::uint32_t>(date), static_cast<std::uint32_t>(time)});
        }
        if (policy.silent)
            return true;
        return Answer(PeerStage::Answers, policy.code, header.requestId, policy.body, !IsPlainCode(policy.code), true);
    }
    if (CHoldingsServerBook::IsWatchedKind(header.code)) {
        Bytes watched;
        {
            std::lock_guard lock(m_peer.m_mutex);
            watched = m_peer.m_holdingsBook.Answer(m_account, header.code, body);
        }
        return Answer(PeerStage::Answers, header.code, header.requestId, watched, !IsPlainCode(header.code), true);
    }
    std::uint16_t answerCode = 0;
    const Bytes answer = AnswerBody(header.code, body, answerCode);
    if (m_peer.m_options.logToStderr)
        Log("request " + std::to_string(header.code) + " id " + std::to_string(header.requestId) + " answered with " +
            std::to_string(answerCode));
    return Answer(PeerStage::Answers, answerCode, header.requestId, answer, !IsPlainCode(answerCode), true);
}

// Sends one answer, or does what the fault set for its stage asks instead. holdable lets the
// peer's delay and hold apply; the key and login answers pass false and go out at once. False
// closes the connection.
bool CTradingServerPeer::CSession::Answer(PeerStage stage, std::uint16_t code, std::uint32_t requestId,
                                          const Bytes& body, bool encrypt, bool holdable)
{
    const PeerFault fault = m_peer.FaultAt(stage);
    switch (fault) {
    case PeerFault::Drop: Log("dropping the connection on purpose"); return false;
    // Nothing is sent but the connection stays open, so the client's own time limit has to end the
    // wait.
    case PeerFault::Stall: return true;
    case PeerFault::Oversize: {
        // The limit follows what the client accepts at this point: 51,201 bytes are announced for
        // the key answer, 204,801 for the login and 5,120,001 once logged in.
        const State state = m_state.load();
        std::uint32_t limit = kLimitBeforeLogin;
        if (stage == PeerStage::Login)
            limit = kLimitLoggingIn;
        else if (state == State::LoggedIn)
            limit = kLimitLoggedIn;
        SWireHeader header;
        header.code = code;
        // The header goes out alone. The client is to refuse by the announced length, before any
        // body arrives.
        header.bodyLength = limit + 1;
        header.unpackedLength = limit + 1;
        Bytes packet(kHeaderSize);
        EncodeHeader(header, packet.data());
        return SendPacket(packet);
    }
    case PeerFault::WrongCode: {
        // Picks a code that does not fit the moment: a login answer after login, a text answer
        // before it.
        const std::uint16_t wrong = m_state.load() == State::LoggedIn ? kCodeLogin : kCodeText;
        // Built without a fault, so the checksums fit the wrong code and the code is the one thing
        // the client can object to.
        return SendPacket(BuildPacket(wrong, requestId, body, encrypt && m_haveKey, PeerFault::None));
    }
    default: break;
    }
    Bytes packet = BuildPacket(code, requestId, body, encrypt, fault);
    if (holdable) {
        // Waiting releases the mutex, so other connections go on during the delay. False here
        // means that the peer is stopping.
        std::unique_lock lock(m_peer.m_mutex);
        // The delay gives way to Stop, so a slow peer never holds up a test's end.
        if (m_peer.m_options.answerDelayMs > 0 &&
            m_peer.m_changed.wait_for(lock, std::chrono::milliseconds(m_peer.m_options.answerDelayMs),
                                      [this] { return m_peer.m_stopping; }))
            return false;
        if (m_peer.m_holdAnswers) {
            // The packet is kept ready to send, together with a weak pointer, so a held answer
            // does not keep an ended session alive.
            m_peer.m_held.emplace_back(weak_from_this(), std::move(packet));
            m_peer.m_changed.notify_all();
            return true;
        }
    }
    return SendPacket(packet);
}

// Builds header and body in a fixed order: content checksum over the given body, then gzip, then
// the plain checksum and length over the result, then padding and cipher. The reader undoes these
// steps backwards, so moving one breaks the checks. A fault spoils its own field or byte and
// leaves the rest consistent.
Bytes CTradingServerPeer::CSession::BuildPacket(std::uint16_t code, std::uint32_t requestId,
                                                std::span<const std::uint8_t> body, bool encrypt, PeerFault fault) const
{
    SWireHeader header;
    header.code = code;
    // Flipping fixed bits gives a different id for any request: 5 becomes 0x21000005.
    header.requestId = fault == PeerFault::ChangedRequestId ? requestId ^ 0x21000000u : requestId;
    header.unpackedLength = static_cast<std::uint32_t>(body.size());
    bool contentChecksum = true;
    int members = 0;
    {
        // Takes the lock itself, so callers must not hold it.
        std::lock_guard lock(m_peer.m_mutex);
        contentChecksum = m_peer.m_options.contentChecksum;
        members = m_peer.m_options.gzipMembers;
    }
    if (contentChecksum)
        header.contentChecksum = SumBytes(body) + code;
    // Applies with checksums switched off too: 0 becomes 1.
    if (fault == PeerFault::BadContent)
        header.contentChecksum += 1;
    Bytes data(body.begin(), body.end());
    // The key packet travels as it is: the client reads it before anything is agreed.
    if ((members > 0 || fault == PeerFault::BadGzipCrc) && !data.empty() && code != kCodeKey) {
        // The fault needs a gzip stream to spoil, so it gets one member even when the option asks
        // for none.
        data = GzipMembers(body, std::max(members, 1));
        header.compression = kWireGzip;
        // A gzip member ends with four bytes of CRC-32 and four of length, so the CRC starts eight
        // bytes from the end.
        if (fault == PeerFault::BadGzipCrc)
            data[data.size() - 8] ^= 0x5A;  // the last member's CRC-32
    }
    // Changes just the header's field; the body stays as it is.
    if (fault == PeerFault::BadCompression)
        header.compression = 7;
    // Without a key or with an empty body the packet goes out plain, even if encrypt was asked
    // for.
    if (encrypt && m_haveKey && !data.empty()) {
        header.encrypted = 1;
        // Checksum and length are taken before the padding, as the reader cuts the padding off
        // before it checks.
        header.plainChecksum = SumBytes(data) + (fault == PeerFault::BadChecksum ? 1 : 0);
        header.plainLength = static_cast<std::uint32_t>(data.size());
        // Rounds up to whole blocks of 16 with zero bytes: 20 becomes 32, and 32 stays 32 without
        // an extra block.
        data.resize((data.size() + 15) / 16 * 16, 0);
        // One more than the padded size, such as 33 for 32 bytes, which no valid packet can have.
        if (fault == PeerFault::BadPlainLength)
            header.plainLength = static_cast<std::uint32_t>(data.size()) + 1;
        data = Sm4CbcEncrypt(m_key, m_peer.m_options.iv, data);
    }
    header.bodyLength = static_cast<std::uint32_t>(data.size());
    // The header promises more than is sent, so the client keeps waiting for bytes that do not
    // come.
    if (fault == PeerFault::LongerBody)
        header.bodyLength += kLongerBodyBytes;
    Bytes packet(kHeaderSize);
    EncodeHeader(header, packet.data());
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

// Asks for enciphering whatever the code; as in BuildPacket, the body stays plain while there is
// no key.
Bytes CTradingServerPeer::CSession::BuildEncrypted(std::uint16_t code, std::uint32_t requestId,
                                                   std::span<const std::uint8_t> body, PeerFault fault) const
{
    return BuildPacket(code, requestId, body, true, fault);
}

Bytes CTradingServerPeer::CSession::BuildServerPair(std::int32_t first, std::int32_t second)
{
    // Raw: the client hands 110 on without deciphering or checking it.
    SWireHeader header;
    // The id, checksums and flags keep their defaults, as the packet is neither checked nor
    // deciphered.
    header.code = kCodeServerPair;
    header.bodyLength = 8;
    header.unpackedLength = 8;
    Bytes packet(kHeaderSize + 8);
    EncodeHeader(header, packet.data());
    // The cast keeps the bits of a negative value, so the client reads the same signed number
    // back.
    PutU32(packet.data() + kHeaderSize, static_cast<std::uint32_t>(first));
    PutU32(packet.data() + kHeaderSize + 4, static_cast<std::uint32_t>(second));
    return packet;
}

}  // namespace peers::trading
