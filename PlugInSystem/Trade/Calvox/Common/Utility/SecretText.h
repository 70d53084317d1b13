#pragma once

// A password read from a field for one use, wiped when it goes (the field keeps its own).
#include "Common/Utility/SecureWipe.h"

#include <string>

struct SSecretText {
    std::string value;
    explicit SSecretText(std::string text) : value(std::move(text)) {}
    SSecretText(const SSecretText&) = delete;
    SSecretText& operator=(const SSecretText&) = delete;
    ~SSecretText() { SecureWipe(value.data(), value.size()); }
};
