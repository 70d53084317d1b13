#pragma once

// The fund-document web service as the stock plug-in's client meets it: an HTTP/1.1 server on
// loopback that keeps every request (line, headers in their order, body) and answers each
// with the status and body set beforehand. It runs on the thread that made it, so the
// client's wait (which runs that thread's event loop) lets it answer.
#include <QObject>

#include <cstdint>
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

    CFundDocumentServicePeer();
    ~CFundDocumentServicePeer() override;

    [[nodiscard]] std::uint16_t Port() const;
    void SetAnswer(int status, std::string body);
    [[nodiscard]] const std::vector<Request>& Requests() const { return m_requests; }
    // The value of a header of a request (names compare without case), or empty.
    [[nodiscard]] static std::string Header(const Request& request, const std::string& name);

private:
    void OnReadable(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    int m_status = 200;
    std::string m_answer;
    std::vector<Request> m_requests;
};
