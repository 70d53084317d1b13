#pragma once

// One call of a page function by name with text arguments.
#include <string>
#include <vector>

struct SPageCall {
    std::string function;
    std::vector<std::string> args;
    bool operator==(const SPageCall&) const = default;
};
