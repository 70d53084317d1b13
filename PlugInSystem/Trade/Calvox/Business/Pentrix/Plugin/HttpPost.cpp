/*
 * Runs one POST at a time over Qt's asynchronous network access: each call sends the request,
 * pumps events until the reply finishes or the time is up, and turns the outcome into an
 * SHttpAnswer. Only a reply without a Qt network error sets sent and fills body; the other two
 * exits fill error instead.
 */
#include "Business/Pentrix/Plugin/HttpPost.h"

#include "Platform/Wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

HttpPoster QtHttpPoster(std::uint32_t timeoutMs)
{
    return [timeoutMs](const SHttpPost& post) {
        SHttpAnswer answer;
        QNetworkAccessManager access;
        QNetworkRequest request(QUrl(QString::fromStdString(post.url)));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto& [name, value] : post.headers)
            request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        // Declared after access, so the reply is deleted first; the manager is its parent and
        // would otherwise delete it as well.
        std::unique_ptr<QNetworkReply> reply(access.post(request, QByteArray::fromStdString(post.body)));
        bool finished = false;
        QObject::connect(reply.get(), &QNetworkReply::finished, [&finished] { finished = true; });
        if (plat::PumpUntil([&finished] { return finished; }, timeoutMs) != plat::WaitOutcome::Done) {
            // abort() emits finished, whose handler writes the local flag, so it has to run while
            // that flag is in scope.
            reply->abort();
            answer.error = "发送请求失败！";
            return answer;
        }
        if (reply->error() != QNetworkReply::NoError) {
            // Qt counts HTTP statuses from 400 up as errors too, so such an answer's body is not
            // passed on. The cut counts UTF-16 units, so the UTF-8 text may be longer than 1023
            // bytes.
            answer.error = reply->errorString().left(1023).toStdString();
            return answer;
        }
        answer.sent = true;
        answer.body = reply->readAll().toStdString();
        return answer;
    };
}
