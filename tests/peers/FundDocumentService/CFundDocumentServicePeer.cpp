/*
 * Answers HTTP requests on the loopback address with prepared replies, over plain TCP or TLS, and
 * keeps each complete request for later inspection. The constructor builds the server and starts
 * listening; from then on Qt signals drive it, so its thread must run an event loop. Each accepted
 * socket feeds OnReadable, which waits for a whole request, picks a reply through AnswerOf, writes
 * it and closes the connection. The setters change the state AnswerOf and OnReadable read, so a
 * change affects only requests answered after it.
 */
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Text of blanks only gives an empty string. The carriage return is stripped at the end only; " 42
// " has first 1 and last 2, so two characters remain.
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The name is appended to the folder as it stands, so the macro must end with a separator. An
// unreadable file gives empty bytes, not an error.
QByteArray TlsFile(const char* name)
{
    QFile file(QString::fromUtf8(CALVOX_TEST_TLS_DIR) + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<QTcpServer> MakeServer(CFundDocumentServicePeer::Transport transport)
{
    if (transport == CFundDocumentServicePeer::Transport::Plain)
        return std::make_unique<QTcpServer>();
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(TlsFile("loopback-cert.pem"), QSsl::Pem));
    // The algorithm is fixed here: a key file of another kind than elliptic curve would load as a
    // null key.
    tls.setPrivateKey(QSslKey(TlsFile("loopback-key.pem"), QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    return server;
}

}  // namespace

CFundDocumentServicePeer::CFundDocumentServicePeer(Transport transport, std::uint16_t port)
    : m_transport(transport), m_server(MakeServer(transport))
{
    // Port 0 lets the system choose one, which Port then reports. The result of listening is read
    // through Listening.
    m_server->listen(QHostAddress::LocalHost, port);
    // A TLS connection is pending only once its handshake is done; one the client refused
    // never is.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // The server owns its pending sockets at first; the new parent ties their lifetime to
            // this peer instead.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        }
    });
}

CFundDocumentServicePeer::~CFundDocumentServicePeer() = default;

std::uint16_t CFundDocumentServicePeer::Port() const
{
    return m_server->serverPort();
}

std::string CFundDocumentServicePeer::Origin() const
{
    return (m_transport == Transport::Tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(Port());
}

std::string CFundDocumentServicePeer::TestAuthorityPem()
{
    return TlsFile("test-ca.pem").toStdString();
}

void CFundDocumentServicePeer::SetAnswer(int status, std::string body, std::string contentType)
{
    m_status = status;
    m_answer = std::move(body);
    m_contentType = std::move(contentType);
}

void CFundDocumentServicePeer::SetPathAnswer(const std::string& path, int status, std::string body,
                                             std::string contentType)
{
    m_pathAnswers[path] = {status, std::move(body), std::move(contentType)};
}

// Files are read into memory now, so later changes on disk are not served. A file a/b.pdf below
// the folder answers at "/a/b.pdf". When a file cannot be opened, the ones registered before it
// stay.
bool CFundDocumentServicePeer::ServeFolder(const std::string& folder)
{
    const QDir root(QString::fromStdString(folder));
    if (!root.exists())
        return false;
    QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString name = file.fileName();
        const char* type = name.endsWith(".pdf")    ? "application/pdf"
                           : name.endsWith(".html") ? "text/html; charset=utf-8"
                                                    : "application/octet-stream";
        SetPathAnswer("/" + root.relativeFilePath(name).toStdString(), 200, file.readAll().toStdString(), type);
    }
    return true;
}

// A path's own answer wins, then the answerer if it accepts the path, then the general answer.
// Whatever a declining answerer wrote into the draft is dropped.
CFundDocumentServicePeer::Answer CFundDocumentServicePeer::AnswerOf(const std::string& path) const
{
    const auto own = m_pathAnswers.find(path);
    if (own != m_pathAnswers.end())
        return own->second;
    Answer made;
    if (m_answerer && m_answerer(path, &made.body, &made.contentType))
        return made;
    return Answer{m_status, m_answer, m_contentType};
}

int CFundDocumentServicePeer::StatusOf(const std::string& path) const
{
    return AnswerOf(path).status;
}

bool CFundDocumentServicePeer::Listening() const
{
    return m_server->isListening();
}

// Headers accumulate and go out with every later answer; adding a name twice sends it twice.
void CFundDocumentServicePeer::AddAnswerHeader(std::string name, std::string value)
{
    m_extraHeaders += name + ": " + value + "\r\n";
}

// Names compare without regard to case and the first match wins. An absent header and an empty one
// both give an empty string.
std::string CFundDocumentServicePeer::Header(const Request& request, const std::string& name)
{
    for (const auto& [key, value] : request.headers)
        if (Lower(key) == Lower(name))
            return value;
    return {};
}

void CFundDocumentServicePeer::OnReadable(QTcpSocket* socket)
{
    // The whole request is kept on the socket until its body is complete.
    const QByteArray pending = socket->peek(socket->bytesAvailable());
    const std::string text = pending.toStdString();
    const std::size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return;
    Request request;
    std::size_t at = 0;
    std::size_t lineEnd = text.find("\r\n");
    request.line = text.substr(0, lineEnd);
    at = lineEnd + 2;
    std::size_t length = 0;
    while (at < headEnd) {
        lineEnd = text.find("\r\n", at);
        const std::string line = text.substr(at, lineEnd - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
            if (Lower(line.substr(0, colon)) == "content-length")
                length = static_cast<std::size_t>(std::stoul(Trim(line.substr(colon + 1))));
        }
        at = lineEnd + 2;
    }
    // With the blank line found at 50 and a length of 10, 64 bytes are needed. At 60 nothing is
    // consumed, and the next arrival parses again from the start.
    if (text.size() < headEnd + 4 + length)
        return;
    request.body = text.substr(headEnd + 4, length);
    (void)socket->read(static_cast<qint64>(headEnd + 4 + length));
    // "GET /path HTTP/1.1": the path's own answer when it has one.
    const std::size_t pathStart = request.line.find(' ');
    // For "GET /a.pdf HTTP/1.1" the spaces are at 3 and 10, giving six characters. The path is
    // matched as sent, query included and nothing decoded.
    const std::size_t pathEnd = request.line.find(' ', pathStart + 1);
    const std::string path =
        pathStart != std::string::npos ? request.line.substr(pathStart + 1, pathEnd - pathStart - 1) : std::string();
    const Answer given = AnswerOf(path);
    // Recorded before the answer is written, so a client holding its answer finds the request
    // already listed. The move empties the request, hence the path is taken first.
    m_requests.push_back(std::move(request));
    const std::string answer = "HTTP/1.1 " + std::to_string(given.status) +
                               " OK\r\nContent-Type: " + given.contentType + "\r\n" +
                               "Content-Length: " + std::to_string(given.body.size()) + "\r\nConnection: close\r\n" +
                               m_extraHeaders + "\r\n" + given.body;
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    // Qt sends what is still buffered before it closes, so the answer goes out whole.
    socket->disconnectFromHost();
}
