#include "Channel/Kyvern/Terminal/KyvernTerminalText.h"

#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Platform/GbkCodec.h"

#include <cstdio>

namespace {

std::size_t CodePageLength(std::string_view text)
{
    return plat::IsAscii(text) ? text.size() : plat::Utf8ToGbk(text).size();
}

void AppendKey(std::string& text, const char* key, const std::string& value)
{
    text += key;
    text += value.empty() ? std::string("NA") : value;
}

void AppendIfSet(std::string& text, const char* key, const std::string& value)
{
    if (!value.empty()) {
        text += key;
        text += value;
    }
}

// An optional tail piece goes in only when the text still fits with it.
void AppendBounded(std::string& text, const char* separator, const std::string& value)
{
    if (value.empty())
        return;
    const std::string piece = separator + value;
    if (CodePageLength(text) + CodePageLength(piece) <= kTerminalTextMax)
        text += piece;
}

}  // namespace

std::string BuildTerminalText(KyvernTerminalInfo* info, const SYSTEMTIME& now)
{
    static const KyvernTerminalInfo kNoRecord = [] {
        KyvernTerminalInfo r;
        r.terminalType = "PC";
        return r;
    }();
    const KyvernTerminalInfo& r = info != nullptr ? *info : kNoRecord;
    std::string text = r.terminalType;
    AppendKey(text, ";IIP=", r.internetAddress);
    AppendKey(text, ";IPORT=", r.internetPort);
    AppendKey(text, ";LIP=", r.localAddress);
    AppendKey(text, ";MAC=", r.cardAddress);
    AppendKey(text, ";HD=", r.diskSerial);
    AppendIfSet(text, ";PCN=", r.computerName);
    AppendIfSet(text, ";CPU=", r.processorId);
    AppendIfSet(text, ";PI=", r.volumeText);
    AppendIfSet(text, ";VOL=", r.volumeSerial);
    AppendBounded(text, "@", r.applicationId);
    AppendBounded(text, ";", r.version);
    AppendBounded(text, ";", r.account);

    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%4d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    if (info != nullptr)
        info->timeStamp = stamp;
    AppendBounded(text, ";", stamp);
    return text;
}

std::string ApplyBrokerTerminalVariant(std::string text, std::string_view brokerId)
{
    if (brokerId != kBrokerIdGnvs)
        return text;
    for (int cut = 0; cut < 2; ++cut) {
        const auto last = text.rfind(';');
        if (last != std::string::npos)
            text.resize(last);
    }
    return text + ";7";
}
