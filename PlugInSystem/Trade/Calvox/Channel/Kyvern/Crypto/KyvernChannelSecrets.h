#pragma once

// The channel's deployment values: the key-agreement modulus and the CBC initial vector. Both
// must equal the trading server's, so they come from the installation's deployment file
// (section KyvernChannel of Settings/Deployment.ini), never from the program.
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"

#include <optional>
#include <string>
#include <string_view>

class CDeploymentSettings;

inline constexpr std::string_view kKyvernChannelSection = "KyvernChannel";
inline constexpr std::string_view kKyvernModulusKey = "Modulus";  // hex text
inline constexpr std::string_view kKyvernIvKey = "IV";            // 32 hex digits

struct SKyvernChannelSecrets {
    std::string modulusHex;
    Sm4Block iv{};
    ~SKyvernChannelSecrets();  // wipes both
};

// Nothing (with the reason in error) when the modulus is missing or holds no hex digit, or
// the vector is not 16 bytes of hex.
[[nodiscard]] std::optional<SKyvernChannelSecrets> LoadKyvernChannelSecrets(const CDeploymentSettings& deployment,
                                                                            std::string* error = nullptr);
// The installation's file beside the program.
[[nodiscard]] std::optional<SKyvernChannelSecrets> LoadKyvernChannelSecrets(std::string* error = nullptr);
