#pragma once

// A brokerage web service (the fund-document service and the pages the browser shows) as the
// plug-ins meet it: an HTTP/1.1 server on loopback, over TLS with the test-only loopback
// certificate (tests/fixtures/TestOnlyTls) or plain, that keeps every request (line, headers
// in their order, body) and answers each with the status and body set beforehand, for its path
// or for any path (a folder of documents may be served by path: the demo's). It runs on
// the thread that made it, so the client's wait (which runs that thread's event loop) lets it
// answer.
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

class CFundDocumentServicePeer final : public QObject {
public:
    struct Request {
        std::string line;  // "POST /path HTTP/1.1"
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    enum class Transport { Plain, Tls };

    // port 0: one the system chooses.
    explicit CFundDocumentServicePeer(Transport transport = Transport::Plain, std::uint16_t port = 0);
    ~CFundDocumentServicePeer() override;

    [[nodiscard]] std::uint16_t Port() const;
    // "https://127.0.0.1:port" or "http://127.0.0.1:port".
    [[nodiscard]] std::string Origin() const;
    // The authority that signed the TLS peer's certificate (PEM), for the tests' clients to trust.
    [[nodiscard]] static std::string TestAuthorityPem();
    void SetAnswer(int status, std::string body, std::string contentType = "application/json");
    // A GET or POST of this path ("/econtract/960009/risk.pdf") gets this answer instead.
    void SetPathAnswer(const std::string& path, int status, std::string body, std::string contentType);
    // Every file below folder at its path relative to the folder (PDF, HTML or plain bytes);
    // false when the folder cannot be read.
    bool ServeFolder(const std::string& folder);
    // Answers a path that has no answer of its own when it can: true with the body and its type
    // (status 200), false to leave the path to the answer for any path.
    using PathAnswerer = std::function<bool(const std::string& path, std::string* body, std::string* contentType)>;
    void SetPathAnswerer(PathAnswerer answerer) { m_answerer = std::move(answerer); }
    // The status a GET of path ("/wsyyt/fxcp.html") would be answered with, without asking.
    [[nodiscard]] int StatusOf(const std::string& path) const;
    [[nodiscard]] bool Listening() const;
    // One more header line of every answer ("Location" of a redirect).
    void AddAnswerHeader(std::string name, std::string value);
    [[nodiscard]] const std::vector<Request>& Requests() const { return m_requests; }
    // The value of a header of a request (names compare without case), or empty.
    [[nodiscard]] static std::string Header(const Request& request, const std::string& name);

private:
    void OnReadable(QTcpSocket* socket);

    Transport m_transport;
    std::unique_ptr<QTcpServer> m_server;
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType;
    };
    [[nodiscard]] Answer AnswerOf(const std::string& path) const;

    std::map<std::string, Answer> m_pathAnswers;
    PathAnswerer m_answerer;
    int m_status = 200;
    std::string m_answer;
    std::string m_contentType = "application/json";
    std::string m_extraHeaders;
    std::vector<Request> m_requests;
};
