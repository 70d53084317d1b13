/*
 * Builds the terminal text piece by piece and then adapts it to the broker.
 * ApplyBrokerTerminalVariant works on the finished text by counting separators from the end, so it
 * must run after BuildTerminalText.
 */
#include "Channel/Kyvern/Terminal/KyvernTerminalText.h"

#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"

std::string BuildTerminalText(KyvernTerminalInfo* info, const SYSTEMTIME& now)
{
    static const KyvernTerminalInfo kNoRecord = [] {
        KyvernTerminalInfo r;
        r.terminalType = "PC";
        return r;
    }();
    const KyvernTerminalInfo& r = info != nullptr ? *info : kNoRecord;
    std::string text =
        TerminalMachineText({r.terminalType, r.internetAddress, r.internetPort, r.localAddress, r.cardAddress,
                             r.diskSerial, r.computerName, r.processorId, r.volumeText, r.volumeSerial});
    // The tails the login packet carries, each only when it has a value.
    const auto tail = [&text](std::string_view separator, const std::string& value) {
        // The result is ignored on purpose: a piece that does not fit is left out, and later ones
        // are still tried.
        if (!value.empty())
            (void)AppendTerminalPiece(text, separator, value);
    };
    tail("@", r.applicationId);
    tail(";", r.version);
    tail(";", r.account);
    const std::string stamp = TerminalTimeStamp(now);
    if (info != nullptr)
        info->timeStamp = stamp;
    (void)AppendTerminalPiece(text, ";", stamp);
    return text;
}

std::string ApplyBrokerTerminalVariant(std::string text, std::string_view brokerId)
{
    if (brokerId != kBrokerIdGnvs)
        return text;
    // For example "…@A;V1.0;123;20300102030405" loses the time, then the account, and becomes
    // "…@A;V1.0;7".
    for (int cut = 0; cut < 2; ++cut) {
        const auto last = text.rfind(';');
        if (last != std::string::npos)
            text.resize(last);
    }
    return text + ";7";
}
