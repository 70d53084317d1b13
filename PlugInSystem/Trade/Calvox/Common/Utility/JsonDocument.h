#pragma once

// Owning handles of the JSON library's trees and texts, and the compact text of a tree. Header
// only: the deliverables that read or write JSON link the library themselves.
#include <cjson/cJSON.h>

#include <memory>
#include <string>

struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

// The tree's text without white space; empty when the library cannot print it.
[[nodiscard]] inline std::string PrintJson(const cJSON* json)
{
    struct TextDeleter {
        void operator()(char* text) const { cJSON_free(text); }
    };
    const std::unique_ptr<char, TextDeleter> text(cJSON_PrintUnformatted(json));
    return text ? std::string(text.get()) : std::string();
}
