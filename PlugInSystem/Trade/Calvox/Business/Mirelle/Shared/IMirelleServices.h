#pragma once

// What the fund windows ask of the plug-in object: the risk-tip settings as the file holds them
// (the signing settings, the product summary's book and the document host choice); the object
// reads the file again when it came or changed after Initialize, as the login writes it. The windows
// reach it through MirelleServices() and never include the object itself, whose window table
// includes them.
#include "Common/TradeHelpers/RiskTipSettings.h"

class IMirelleServices {
public:
    // UI thread
    [[nodiscard]] virtual const SRiskTipSettings& GetRiskTipSettings() const = 0;

protected:
    ~IMirelleServices() = default;
};

// The plug-in object between its Initialize and its destruction; null otherwise.
[[nodiscard]] const IMirelleServices* MirelleServices();
