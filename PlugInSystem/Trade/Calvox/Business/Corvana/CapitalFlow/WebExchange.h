#pragma once

// One synchronous exchange with the risk-matching web service, as the agreement checks need
// it: the UI thread waits for the answer (the HTTPS client waits in the platform's waiting
// helper, so windows keep painting). The client is handed in, so the checks run against a
// stand-in in tests and against the program's one HTTPS client in the product.
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SWebRequest {
    std::string verb;  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // UTF-8; empty for GET
};

struct SWebAnswer {
    bool sent = false;  // false: error says why
    std::string body;   // the answer's text, UTF-8
    std::string error;
};

using WebExchanger = std::function<SWebAnswer(const SWebRequest& request)>;
