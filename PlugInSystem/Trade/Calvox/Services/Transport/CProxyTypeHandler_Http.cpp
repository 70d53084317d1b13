#include "Services/Transport/CProxyTypeHandler_Http.h"
#include "Platform/AsciiCase.h"

#include "Platform/GbkCodec.h"
#include "Platform/HexDigits.h"
#include "Platform/SocketErrors.h"
#include "Services/Settings/Base64.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/CNTLMAuthObject.h"
#include "Services/Transport/NtlmMessages.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <strings.h>
#include <vector>

namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusProxyAuthentication = 407;
constexpr int kStatusBadGateway = 502;
constexpr int kRelayHttpsPort = 443;
constexpr std::size_t kSkipChunk = 4096;
constexpr std::size_t kShownResponse = 1024;
// A chunk's size line (with its extensions) or a trailer line longer than this is no framing.
constexpr std::size_t kMaxChunkLine = 8192;

constexpr const char* kWrongStateText = "从代理服务器收到响应，状态错误";
constexpr const char* kBase64FailedText = "对帐号密码进行Base64编码失败";

std::string Format(const char* format, const std::string& text)
{
    std::vector<char> buffer(text.size() + 256);
    std::snprintf(buffer.data(), buffer.size(), format, text.c_str());
    return buffer.data();
}

// "CONNECT host:port HTTP/1.1" and its Host line.
std::string RequestLines(const std::string& host, int port)
{
    const std::string target = host + ":" + std::to_string(port);
    return "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
}

std::string ConnectLines(const std::string& host, int port)
{
    return RequestLines(host, port) + "Connection: Keep-Alive\r\nProxy-Connection: Keep-Alive\r\n";
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The value of a header line: what follows the name and its colon, without blanks around it.
std::string HeaderValue(const std::string& line, std::size_t nameLength)
{
    return line.size() > nameLength ? Trim(line.substr(nameLength)) : std::string();
}

// The scheme of an authentication value is its first word; parameters may follow it.
bool SchemeIs(const std::string& value, const char* scheme)
{
    const std::size_t n = std::char_traits<char>::length(scheme);
    return plat::StartsWithNoCase(value, scheme) && (value.size() == n || value[n] == ' ' || value[n] == '\t');
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::optional<unsigned> LeadingNumber(const std::string& text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return std::nullopt;
    unsigned value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = std::min<unsigned>(value * 10 + static_cast<unsigned>(text[at] - '0'), 99999u);
        ++at;
    }
    return value;
}

// The value of the header's first line with the given name (colon included), the name in any
// case as HTTP allows; nothing when no line has it.
std::optional<std::string> FieldValue(const std::string& header, std::string_view name)
{
    for (const std::string& line : SplitLines(header))
        if (plat::StartsWithNoCase(line, name))
            return HeaderValue(line, name.size());
    return std::nullopt;
}

// The announced body length, 0 when there is none.
std::uint64_t ContentLength(const std::string& header)
{
    std::uint64_t value = 0;
    for (const char c : FieldValue(header, "Content-Length:").value_or(std::string())) {
        if (c < '0' || c > '9')
            break;
        if (value > (UINT64_MAX - 9) / 10)
            return UINT64_MAX;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The status of the answer's first line: the number after the version, or at its start.
std::optional<unsigned> StatusCode(const std::string& firstLine)
{
    std::optional<unsigned> status = LeadingNumber(firstLine, 0);
    if (!status) {
        const std::size_t space = firstLine.find(' ');
        if (space != std::string::npos)
            status = LeadingNumber(firstLine, space + 1);
    }
    return status;
}

// Whether the body comes in chunks: "chunked" is the last coding Transfer-Encoding names.
bool IsChunked(const std::string& header)
{
    const std::optional<std::string> field = FieldValue(header, "Transfer-Encoding:");
    if (!field)
        return false;
    const std::size_t comma = field->rfind(',');
    return strcasecmp(Trim(comma == std::string::npos ? *field : field->substr(comma + 1)).c_str(), "chunked") == 0;
}

// The size a chunk's size line gives (hex digits, then blanks and extensions after ';'), or
// nothing when the line is not one.
std::optional<std::uint64_t> ChunkSize(const std::string& line)
{
    std::uint64_t value = 0;
    std::size_t at = 0;
    for (; at < line.size(); ++at) {
        const int digit = plat::HexDigitValue(line[at]);
        if (digit < 0)
            break;
        if (value > (UINT64_MAX >> 4))
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    if (at == 0)
        return std::nullopt;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at < line.size() && line[at] != ';')
        return std::nullopt;
    return value;
}

}  // namespace

void CTSProxySocket::CProxyTypeHandler_Http::Reset()
{
    CProxyTypeHandlerBase::Reset();
    m_response.clear();
    m_headerDone = false;
    m_bodyLeft = 0;
    m_chunked = Chunked::None;
    m_chunkLine.clear();
}

void CTSProxySocket::CProxyTypeHandler_Http::Start()
{
    Reset();
    const Destination d = m_owner.HandlerDestination(true);
    const std::string host = plat::Utf8ToGbk(d.host);
    std::string request = ConnectLines(host, d.port);
    int next = m_state;
    switch (m_state) {
    case kStateIdle:
        request += "\r\n";
        next = kStateSent;
        break;
    case kStateBasicPending: {
        const SProxySettings& s = *m_owner.m_proxySettings;
        std::string credentials = plat::Utf8ToGbk(s.szUser) + ":" + plat::Utf8ToGbk(s.szPassword);
        std::string token;
        const int ok = Base64Encode(reinterpret_cast<const BYTE*>(credentials.data()), credentials.size(), &token);
        OPENSSL_cleanse(credentials.data(), credentials.size());
        if (ok == 0) {
            m_owner.ReportFailure(kProxyErrorNegotiation, kBase64FailedText);
            return;
        }
        request += "Proxy-Authorization: Basic " + token + "\r\n\r\n";
        OPENSSL_cleanse(token.data(), token.size());
        next = kStateBasicSent;
        break;
    }
    case kStateNtlmPending: {
        const SProxySettings& s = *m_owner.m_proxySettings;
        const std::vector<BYTE> negotiate = BuildNtlmNegotiate(host, plat::Utf8ToGbk(s.szDomain));
        std::string token;
        if (Base64Encode(negotiate.data(), negotiate.size(), &token) == 0) {
            m_owner.ReportFailure(kProxyErrorNegotiation, kBase64FailedText);
            return;
        }
        request += "Proxy-Authorization: NTLM " + token + "\r\n\r\n";
        next = kStateNtlmNegotiateSent;
        break;
    }
    default: return;  // the other states wait for an answer, nothing to send
    }
    const int sent = m_owner.NegotiationSend(request.data(), static_cast<int>(request.size()));
    const int error = plat::WSAGetLastError();
    OPENSSL_cleanse(request.data(), request.size());
    // The first request of a connection may also go out in pieces.
    if (sent != static_cast<int>(request.size()) && error != WSAEWOULDBLOCK) {
        m_owner.ReportFailure(kProxyErrorNegotiation, plat::SocketErrorText(error));
        return;
    }
    m_state = next;
}

void CTSProxySocket::CProxyTypeHandler_Http::OnReceive(int)
{
    if (m_state == kStateIdle) {
        m_owner.ReportFailure(kProxyErrorNegotiation, kWrongStateText);
        return;
    }
    if (!m_headerDone && !ReadHeader())
        return;
    if (m_chunked != Chunked::None && !SkipChunkedBody())
        return;
    if (m_bodyLeft > 0 && !SkipBody())
        return;
    if (m_response.rfind("HTTP/", 0) != 0) {
        Unexpected();
        return;
    }
    Examine();
}

bool CTSProxySocket::CProxyTypeHandler_Http::ReadHeader()
{
    if (!ReceiveThrough(m_response, "\r\n\r\n", kMaxResponseHeader))
        return false;
    m_headerDone = true;
    // A 2xx answer to CONNECT has no body: what follows is the tunnel, whatever length or
    // coding the header names. Otherwise a chunked body says where it ends itself; a length
    // beside it does not count.
    const std::size_t lineEnd = m_response.find('\n');
    const std::optional<unsigned> status = StatusCode(m_response.substr(0, lineEnd));
    if (status && *status / 100 == 2)
        return true;
    if (IsChunked(m_response))
        m_chunked = Chunked::Size;
    else
        m_bodyLeft = ContentLength(m_response);
    return true;
}

bool CTSProxySocket::CProxyTypeHandler_Http::SkipChunkedBody()
{
    // A proxy may send its 407 page in chunks on a connection it keeps: all of it goes before
    // the next request's answer can be read. The framing lines are read like the header, so
    // that nothing past the body is taken; the chunks' data in bulk.
    for (;;) {
        if (m_chunked == Chunked::None)
            return true;
        if (m_chunked == Chunked::Data) {
            if (!SkipBody())
                return false;
            m_chunked = Chunked::DataEnd;
            continue;
        }
        if (!ReceiveThrough(m_chunkLine, "\n", kMaxChunkLine))
            return false;
        std::string line = std::move(m_chunkLine);
        m_chunkLine.clear();
        line.pop_back();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (m_chunked == Chunked::Size) {
            const std::optional<std::uint64_t> size = ChunkSize(line);
            if (!size) {
                Abnormal();
                return false;
            }
            m_bodyLeft = *size;
            m_chunked = *size == 0 ? Chunked::Trailer : Chunked::Data;
        } else if (m_chunked == Chunked::DataEnd) {
            if (!line.empty()) {
                Abnormal();
                return false;
            }
            m_chunked = Chunked::Size;
        } else if (line.empty()) {
            m_chunked = Chunked::None;  // the empty line after the trailer fields
        }
    }
}

// Takes the answer a byte at a time into text until text ends with end, so that nothing past
// it leaves the socket (the tunnel's first bytes may follow at once). False while the rest is
// still under way, and when the connection stopped or more than limit bytes came without the
// end (both reported; the text then keeps only its start, enough to tell what answered).
bool CTSProxySocket::CProxyTypeHandler_Http::ReceiveThrough(std::string& text, std::string_view end, std::size_t limit)
{
    for (;;) {
        char c = 0;
        const int n = m_owner.CTSSocket::Receive(&c, 1);
        if (n != 1) {
            ReceiveStopped(n);
            return false;
        }
        text.push_back(c);
        if (text.ends_with(end))
            return true;
        if (text.size() > limit) {
            text.resize(std::min(text.size(), kShownResponse));
            Abnormal();
            return false;
        }
    }
}

bool CTSProxySocket::CProxyTypeHandler_Http::SkipBody()
{
    // The body of an answer (a 407 page) is dropped as it arrives, over as many notices as it
    // takes, before the answer is acted on.
    char scratch[kSkipChunk];
    while (m_bodyLeft > 0) {
        const int want = static_cast<int>(std::min<std::uint64_t>(m_bodyLeft, sizeof scratch));
        const int n = m_owner.CTSSocket::Receive(scratch, want);
        if (n > 0) {
            m_bodyLeft -= static_cast<std::uint64_t>(n);
            continue;
        }
        ReceiveStopped(n);
        return false;
    }
    return true;
}

// A receive that gave no bytes: the proxy closed the connection (0) or the socket failed. Would
// block only means that the rest of the answer is still under way.
void CTSProxySocket::CProxyTypeHandler_Http::ReceiveStopped(int received)
{
    if (received == 0) {
        m_owner.ReportFailure(kProxyErrorNegotiation,
                              Format("接收代理响应时异常断开：%s", plat::GbkToUtf8(m_response)));
        return;
    }
    const int error = plat::WSAGetLastError();
    if (error != WSAEWOULDBLOCK)
        m_owner.ReportFailure(kProxyErrorNegotiation, plat::SocketErrorText(error));
}

void CTSProxySocket::CProxyTypeHandler_Http::Unexpected()
{
    m_owner.ReportFailure(kProxyErrorNegotiation, Format("收到未期待的代理响应：%s", plat::GbkToUtf8(m_response)));
}

void CTSProxySocket::CProxyTypeHandler_Http::Abnormal()
{
    m_owner.ReportFailure(kProxyErrorNegotiation,
                          Format("从代理服务器收到异常的响应：\r\n%s", plat::GbkToUtf8(m_response)));
}

void CTSProxySocket::CProxyTypeHandler_Http::Examine()
{
    const std::vector<std::string> lines = SplitLines(m_response);
    if (lines.empty()) {
        Abnormal();
        return;
    }
    const std::optional<unsigned> status = StatusCode(lines[0]);
    if (!status || *status == 0) {
        Abnormal();
        return;
    }
    bool closeAsked = false;
    std::vector<std::string> authenticate;
    for (const std::string& line : lines) {
        // An HTTP/1.1 proxy may say "Connection: close" where an older one says
        // "Proxy-Connection: close"; either way the connection is about to go.
        if ((plat::StartsWithNoCase(line, "Proxy-Connection:") &&
             strcasecmp(HeaderValue(line, 17).c_str(), "close") == 0) ||
            (plat::StartsWithNoCase(line, "Connection:") && strcasecmp(HeaderValue(line, 11).c_str(), "close") == 0))
            closeAsked = true;
        if (plat::StartsWithNoCase(line, "Proxy-Authenticate:"))
            authenticate.push_back(HeaderValue(line, 19));
    }

    switch (*status) {
    case kStatusOk:
        if (m_state == kStateSent || m_state == kStateBasicSent || m_state == kStateNtlmAuthenticateSent) {
            Reset();
            m_owner.NegotiationFinished();
        } else {
            Abnormal();
        }
        return;
    case kStatusBadGateway:
        if (m_owner.m_proxySettings->nRelayPort == kRelayHttpsPort) {
            Abnormal();
            return;
        }
        m_state = kStateIdle;
        m_owner.m_proxySettings->nRelayPort = kRelayHttpsPort;
        Retry(closeAsked);
        return;
    case kStatusProxyAuthentication: break;
    default: Abnormal(); return;
    }

    switch (m_state) {
    case kStateSent: {
        const auto chosen = std::find_if(authenticate.begin(), authenticate.end(), [](const std::string& v) {
            return SchemeIs(v, "Basic") || SchemeIs(v, "NTLM");
        });
        if (chosen == authenticate.end()) {
            // Nothing we can answer: end the negotiation rather than wait for ever.
            m_owner.ReportFailure(kProxyErrorSocks5Method);
            return;
        }
        m_state = SchemeIs(*chosen, "Basic") ? kStateBasicPending : kStateNtlmPending;
        Retry(closeAsked);
        return;
    }
    case kStateBasicSent: Unexpected(); return;
    case kStateNtlmNegotiateSent: {
        // The NTLM line carries the challenge; a proxy may list other schemes before it.
        auto challenge = std::find_if(authenticate.begin(), authenticate.end(),
                                      [](const std::string& v) { return SchemeIs(v, "NTLM"); });
        if (challenge == authenticate.end() && !authenticate.empty())
            challenge = authenticate.begin();
        if (challenge == authenticate.end() || challenge->empty()) {
            Abnormal();
            return;
        }
        SendNtlmAuthenticate(*challenge);
        return;
    }
    default: Abnormal(); return;
    }
}

void CTSProxySocket::CProxyTypeHandler_Http::Retry(bool newConnection)
{
    if (!newConnection) {
        Start();
        return;
    }
    if (m_owner.ReconnectToProxy() == FALSE)
        m_owner.ReportFailure(kProxyErrorConnect);
}

void CTSProxySocket::CProxyTypeHandler_Http::SendNtlmAuthenticate(const std::string& challenge)
{
    const SProxySettings* settings = m_owner.m_proxySettings;
    const Destination d = m_owner.HandlerDestination(false);
    CNTLMAuthObject auth;
    auth.SetWorkstation(UpperHost(d.host));
    std::string token;
    const SProxySettings* identity = settings != nullptr && !settings->szUser.empty() ? settings : nullptr;
    if (auth.Respond(identity, challenge.c_str(), &token) == FALSE)
        token.clear();  // the proxy's next 407 then ends the negotiation
    const std::string host = plat::Utf8ToGbk(d.host);
    const std::string request =
        RequestLines(host, d.port) + "Proxy-Connection:Keep-Alive\r\nProxy-Authorization: NTLM " + token + "\r\n\r\n";
    Reset();
    if (m_owner.NegotiationSend(request.data(), static_cast<int>(request.size())) != static_cast<int>(request.size())) {
        m_owner.ReportFailure(kProxyErrorNegotiation);
        return;
    }
    m_state = kStateNtlmAuthenticateSent;
}
