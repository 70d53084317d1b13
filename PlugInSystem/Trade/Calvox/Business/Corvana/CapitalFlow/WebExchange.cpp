/*
 * Turns two HTTP clients into one callable that copies the request into a message, picks a client
 * by verb and passes on its answer.
 */
#include "Business/Corvana/CapitalFlow/WebExchange.h"

WebExchanger HttpsExchanger(HttpPoster post, HttpPoster get)
{
    return [post = std::move(post), get = std::move(get)](const SWebRequest& request) {
        const SHttpPost message{request.url, request.headers, request.body};
        // The match is exact, so "get" or any other verb goes out through post.
        const HttpPoster& client = request.verb == "GET" ? get : post;
        return client ? client(message) : SWebAnswer{false, {}, "打开会话失败!"};
    };
}

WebExchanger HttpsExchanger()
{
    const SHttpsOptions options{kWebExchangeTimeoutMs, {}};
    return HttpsExchanger(QtHttpPoster(options), QtHttpGetter(options));
}
