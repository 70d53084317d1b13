/*
 * Lays the login fields into the fixed packet body. PrepareLoginBody first updates the shared
 * terminal record, then builds the terminal text from it, and passes both to WriteLoginBody, which
 * places each part at its offset.
 */
#include "Channel/Kyvern/Terminal/KyvernLoginPacket.h"

#include "Channel/Kyvern/Terminal/KyvernTerminalText.h"
#include "Common/Utility/RecordText.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"

#include <algorithm>

namespace {

std::span<BYTE> FieldOf(std::span<BYTE, kLoginBodySize> body, const login_field::Field& f)
{
    return body.subspan(f.offset, f.size);
}

// The first byte of the text in the code page, 0 for an empty text.
BYTE FirstByte(std::string_view text)
{
    // A GBK character takes one or two bytes, so a double-byte first character contributes its
    // lead byte alone.
    const std::string bytes = plat::Utf8ToGbkCut(text, 2);
    return bytes.empty() ? BYTE{0} : static_cast<BYTE>(bytes[0]);
}

constexpr std::size_t kTerminalAccountChars = 19;

}  // namespace

void WriteLoginBody(const SKyvernLoginBlock& block, std::string_view internetAddress, std::string_view terminalText,
                    BYTE vmFlags, std::span<BYTE, kLoginBodySize> out)
{
    using namespace login_field;
    // Clears the gaps between fields too, such as bytes 317 to 450, which no later line writes.
    std::fill(out.begin(), out.end(), BYTE{0});
    PutRecordTextUnterminated(FieldOf(out, kPassword), block.password);
    PutRecordText(FieldOf(out, kInternetAddress), internetAddress);
    PutRecordText(FieldOf(out, kTerminalText), terminalText);
    out[kLoginKind.offset] = FirstByte(block.loginKind);
    PutRecordText(FieldOf(out, kAccount), block.account);
    out[kLoginMarket.offset] = FirstByte(block.loginMarket);
    std::copy(block.block16.begin(), block.block16.end(), out.begin() + kBlock16.offset);
    PutRecordTextUnterminated(FieldOf(out, kVerificationId), block.verificationId);
    PutRecordTextUnterminated(FieldOf(out, kVerificationCode), block.verificationCode);
    out[kFlags.offset] = vmFlags;
}

KyvernLoginBody PrepareLoginBody(const SKyvernLoginBlock& block, KyvernTerminalInfo& terminalInfo,
                                 std::string_view brokerId, BYTE vmFlags)
{
    // Must precede BuildTerminalText, which reads the account from the record. This cut affects
    // the terminal text alone; the packet's account field is filled from block.account.
    terminalInfo.account = std::string(
        std::string_view(block.account).substr(0, plat::Utf8PrefixLength(block.account, kTerminalAccountChars)));
    const std::string text =
        ApplyBrokerTerminalVariant(BuildTerminalText(&terminalInfo, plat::GetLocalTime()), brokerId);
    KyvernLoginBody body{};
    WriteLoginBody(block, terminalInfo.internetAddress, text, vmFlags, body);
    return body;
}
