#pragma once

// The one HTTPS client of the plug-ins: a synchronous POST whose calling (UI) thread waits in
// the platform's waiting helper, so its windows keep painting. Callers hold it as an
// HttpPoster, which tests replace. Only https addresses are served, certificates are
// verified against the system's authorities, and a redirect is followed only within the same
// origin, so the headers and body (which carry keys and tokens) reach no one else.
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

struct SHttpsOptions {
    // Bounds the whole exchange on the installed clock.
    std::uint32_t timeoutMs = 30000;
    // Authorities trusted besides the system's (PEM text): the tests' own, never a program's.
    std::vector<std::string> extraAuthoritiesPem;
};

[[nodiscard]] HttpPoster QtHttpPoster(SHttpsOptions options);
[[nodiscard]] HttpPoster QtHttpPoster(std::uint32_t timeoutMs = 30000);
// The same client for a service that answers a GET of its address: the body is not sent.
[[nodiscard]] HttpPoster QtHttpGetter(SHttpsOptions options);
