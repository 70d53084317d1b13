/*
 * Builds callables that each carry out one blocking HTTPS exchange. MakeClient prepares the TLS
 * settings once and stores them, with the method and time limit, in the returned closure. Each
 * call then runs Exchange, which uses its own access manager, so calls share no connection or
 * cookies. Failures come back in SHttpAnswer::error with sent left false.
 */
#include "Services/Web/HttpsClient.h"

#include "Platform/Wait.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

namespace {

constexpr const char* kNotHttps = "只支持HTTPS地址";
constexpr const char* kTimedOut = "发送请求失败！";

QSslConfiguration TlsConfiguration(const QList<QSslCertificate>& extraAuthorities)
{
    // This is a copy of the default configuration, so added authorities apply to this client and
    // not to the whole process.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!extraAuthorities.isEmpty())
        tls.addCaCertificates(extraAuthorities);
    return tls;
}

SHttpAnswer Exchange(const SHttpPost& post, bool get, std::uint32_t timeoutMs, const QSslConfiguration& tls)
{
    SHttpAnswer answer;
    const QUrl url(QString::fromStdString(post.url), QUrl::StrictMode);
    // Strict parsing rejects a malformed address instead of repairing it. The check comes before
    // any network object exists, so a refused address sends nothing.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        answer.error = kNotHttps;
        return answer;
    }
    // Declared before reply so that it is destroyed after it: the reply is its child, and deleting
    // the child first detaches it, which avoids a second delete.
    QNetworkAccessManager access;
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [name, value] : post.headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    std::unique_ptr<QNetworkReply> reply(get ? access.get(request)
                                             : access.post(request, QByteArray::fromStdString(post.body)));
    // Asked of the reply rather than told by a connection: no slot object of ours is left for
    // the access manager's own thread to free while this thread still runs it.
    QNetworkReply* pending = reply.get();
    // Any outcome but Done is reported as kTimedOut, and the unfinished transfer is aborted before
    // the reply is destroyed.
    if (plat::PumpUntil([pending] { return pending->isFinished(); }, timeoutMs) != plat::WaitOutcome::Done) {
        reply->abort();
        answer.error = kTimedOut;
        return answer;
    }
    // Qt also reports HTTP statuses of 400 and above as errors, so such an answer has sent ==
    // false and its body is not passed on.
    if (reply->error() != QNetworkReply::NoError) {
        // The error text names the address; its query may carry a ticket, and callers log it.
        QString text = reply->errorString();
        // Replace before cutting to 1023 characters: a cut through the middle of the address would
        // keep it from matching.
        text.replace(url.toString(), url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment));
        answer.error = text.left(1023).toStdString();
        return answer;
    }
    answer.sent = true;
    answer.body = reply->readAll().toStdString();
    return answer;
}

HttpPoster MakeClient(const SHttpsOptions& options, bool get)
{
    QList<QSslCertificate> extra;
    // One PEM text may hold several certificates; fromData returns them as a list, which is empty
    // when it finds none.
    for (const std::string& pem : options.extraAuthoritiesPem)
        extra += QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem);
    return [get, timeoutMs = options.timeoutMs, tls = TlsConfiguration(extra)](const SHttpPost& post) {
        return Exchange(post, get, timeoutMs, tls);
    };
}

}  // namespace

HttpPoster QtHttpPoster(SHttpsOptions options)
{
    return MakeClient(options, false);
}

HttpPoster QtHttpGetter(SHttpsOptions options)
{
    return MakeClient(options, true);
}

HttpPoster QtHttpPoster(std::uint32_t timeoutMs)
{
    return QtHttpPoster(SHttpsOptions{timeoutMs, {}});
}
