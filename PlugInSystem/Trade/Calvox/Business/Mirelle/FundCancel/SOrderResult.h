#pragma once

// One cancel request of a batch: its id while it waits for its answer, whether the counter
// took it and, when not, why (the refusal "错误代码：<number> <text>" or "请求超时！").
#include <cstddef>
#include <string>

struct SOrderResult {
    // The text's room in code-page bytes, its terminator included; a longer text is cut on a
    // whole character.
    static constexpr std::size_t kTextBytes = 260;

    unsigned requestId = 0;  // 0 once answered, timed out or never sent
    int success = 0;         // 1 when the answer was not an error
    std::string text;        // UTF-8
};
