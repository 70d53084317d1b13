#pragma once

// One synchronous HTTP(S) POST, as the document client needs it: the calling (UI) thread waits
// in the platform's waiting helper, so its windows keep painting.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SHttpPost {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;
};

struct SHttpAnswer {
    bool sent = false;  // false: error says why
    std::string body;
    std::string error;
};

using HttpPoster = std::function<SHttpAnswer(const SHttpPost& post)>;

// Over Qt's network access; the certificate is checked in the ordinary way. timeoutMs bounds
// the whole exchange on the installed clock.
[[nodiscard]] HttpPoster QtHttpPoster(std::uint32_t timeoutMs = 30000);
