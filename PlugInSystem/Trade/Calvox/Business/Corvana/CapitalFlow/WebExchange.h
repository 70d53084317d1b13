#pragma once

// One synchronous exchange with the risk-matching web service, as the agreement checks need
// it: the UI thread waits for the answer (the HTTPS client waits in the platform's waiting
// helper, so windows keep painting). The client is handed in, so the checks run against a
// stand-in in tests and against the program's one HTTPS client in the product.
#include "Services/Web/HttpsClient.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SWebRequest {
    std::string verb;  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // UTF-8; not sent with GET
};

using SWebAnswer = SHttpAnswer;
using WebExchanger = std::function<SWebAnswer(const SWebRequest& request)>;

// The service's whole exchange: it answers within a second of sending, and connecting with
// its handshake comes on top.
inline constexpr std::uint32_t kWebExchangeTimeoutMs = 3000;

// The exchanges through the program's HTTPS client: POST through post, GET through get.
[[nodiscard]] WebExchanger HttpsExchanger(HttpPoster post, HttpPoster get);
// The same on the client itself, with the service's time-out.
[[nodiscard]] WebExchanger HttpsExchanger();
