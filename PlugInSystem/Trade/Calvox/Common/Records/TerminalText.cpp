/*
 * Builds terminal texts from a machine part, optional tail pieces and a time stamp. Lengths are
 * measured in code-page bytes although the strings are kept as UTF-8.
 */
#include "Common/Records/TerminalText.h"

#include "Platform/GbkCodec.h"

#include <cstdio>

namespace {

// ASCII has the same length in both encodings, so the conversion is skipped for it.
std::size_t CodePageLength(std::string_view text)
{
    return plat::IsAscii(text) ? text.size() : plat::Utf8ToGbk(text).size();
}

void AppendOrNa(std::string& text, std::string_view key, std::string_view value)
{
    text += key;
    text += value.empty() ? std::string_view("NA") : value;
}

void AppendIfSet(std::string& text, std::string_view key, std::string_view value)
{
    if (!value.empty()) {
        text += key;
        text += value;
    }
}

}  // namespace

std::string TerminalMachineText(const STerminalMachine& m)
{
    std::string text(m.terminalType);
    AppendOrNa(text, ";IIP=", m.internetAddress);
    AppendOrNa(text, ";IPORT=", m.internetPort);
    AppendOrNa(text, ";LIP=", m.localAddress);
    AppendOrNa(text, ";MAC=", m.cardAddress);
    AppendOrNa(text, ";HD=", m.diskSerial);
    AppendIfSet(text, ";PCN=", m.computerName);
    AppendIfSet(text, ";CPU=", m.processorId);
    AppendIfSet(text, ";PI=", m.volumeText);
    AppendIfSet(text, ";VOL=", m.volumeSerial);
    return text;
}

bool AppendTerminalPiece(std::string& text, std::string_view separator, std::string_view value)
{
    // With 250 bytes present and a one-byte separator, a 4-byte value just fits at 255 and a
    // 5-byte one is refused whole.
    if (CodePageLength(text) + CodePageLength(separator) + CodePageLength(value) > kTerminalTextMax)
        return false;
    text += separator;
    text += value;
    return true;
}

std::string TerminalTimeStamp(const SYSTEMTIME& now)
{
    // Even six five-digit WORD values make only 30 characters, so the buffer holds any input.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%4d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return stamp;
}
