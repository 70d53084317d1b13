/*
 * Reads the channel's modulus and vector from the deployment settings and returns them only when
 * both pass their checks. The first failed check ends the load with its reason, and the destructor
 * wipes what was read up to then. The overload without settings passes the program's own to the
 * other one.
 */
#include "Channel/Kyvern/Crypto/KyvernChannelSecrets.h"

#include "Channel/Kyvern/Crypto/HexNumberText.h"
#include "Common/Utility/CDeploymentSettings.h"
#include "Common/Utility/SecureWipe.h"

#include <vector>

SKyvernChannelSecrets::~SKyvernChannelSecrets()
{
    // This body runs before the string's own destructor, so the buffer still belongs to it while
    // it is overwritten.
    SecureWipe(modulusHex.data(), modulusHex.size());
    SecureWipe(iv.data(), iv.size());
}

std::optional<SKyvernChannelSecrets> LoadKyvernChannelSecrets(const CDeploymentSettings& deployment, std::string* error)
{
    auto fail = [error](const char* reason) -> std::optional<SKyvernChannelSecrets> {
        if (error != nullptr)
            *error = reason;
        return std::nullopt;
    };
    std::optional<SKyvernChannelSecrets> secrets(std::in_place);
    secrets->modulusHex = deployment.GetString(kKyvernChannelSection, kKyvernModulusKey);
    std::vector<BYTE> magnitude;
    bool negative = false;
    // The parsed bytes serve only as a test; the modulus is handed on as the original text.
    if (!ParseHexNumberText(secrets->modulusHex, magnitude, negative) || negative)
        return fail("the deployment file has no channel modulus");
    const auto iv = deployment.GetHexBytes(kKyvernChannelSection, kKyvernIvKey, kSm4BlockSize);
    if (!iv)
        return fail("the deployment file has no channel vector of 32 hex digits");
    std::copy(iv->begin(), iv->end(), secrets->iv.begin());
    return secrets;
}

std::optional<SKyvernChannelSecrets> LoadKyvernChannelSecrets(std::string* error)
{
    return LoadKyvernChannelSecrets(CDeploymentSettings::ForProgram(), error);
}
