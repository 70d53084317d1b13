#include "Common/Records/SPolicyUserInfo.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/SecureWipe.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

struct SUserInfoField {
    std::size_t headAt;
    std::size_t at;
    std::size_t width;  // a zero byte follows
};

constexpr SUserInfoField kPassword{13, 0, 32};
constexpr SUserInfoField kBranch{8, 33, 4};
constexpr SUserInfoField kAddress{46, 38, 270};
constexpr SUserInfoField kCertificate{322, 309, 128};
constexpr SUserInfoField kTerminal{451, 438, 255};
constexpr std::size_t kVersionAt = 694;

// The head field's bytes up to its terminator, at most width of them.
std::span<const BYTE> HeadText(std::span<const BYTE> head, const SUserInfoField& field)
{
    const std::span<const BYTE> bytes = head.subspan(field.headAt, field.width);
    return bytes.first(static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), BYTE{0}) - bytes.begin()));
}

void CopyField(std::span<const BYTE> head, const SUserInfoField& field, PolicyUserInfo& out)
{
    const std::span<const BYTE> text = HeadText(head, field);
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(field.at));
}

// The server names the terminal kind "QORBTO" where the client says "QORB". The text is in the
// code page: the second byte of a double-byte character may be a Latin letter, so the walk steps
// over whole characters and only matches at a character's start.
void CopyTerminal(std::span<const BYTE> head, PolicyUserInfo& out)
{
    constexpr std::string_view kFrom = "QORB";
    constexpr std::string_view kTo = "QORBTO";
    const std::span<const BYTE> text = HeadText(head, kTerminal);
    std::size_t written = 0;
    const auto put = [&](BYTE value) {
        if (written < kTerminal.width)
            out[kTerminal.at + written++] = value;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest(reinterpret_cast<const char*>(text.data() + i), text.size() - i);
        if (rest.starts_with(kFrom)) {
            for (char c : kTo)
                put(static_cast<BYTE>(c));
            i += kFrom.size();
        } else if (text[i] >= 0x81 && i + 1 < text.size()) {
            // A double-byte character is never cut in half at the field's end.
            if (written + 2 > kTerminal.width)
                break;
            put(text[i]);
            put(text[i + 1]);
            i += 2;
        } else {
            put(text[i++]);
        }
    }
}

}  // namespace

bool BuildPolicyUserInfo(std::span<const BYTE> head, PolicyUserInfo& out)
{
    out.fill(0);
    if (head.size() < kBizHeadFieldsSize)
        return false;
    for (const SUserInfoField& field : {kPassword, kBranch, kAddress, kCertificate})
        CopyField(head, field, out);
    CopyTerminal(head, out);
    le::Put32(out.data() + kVersionAt, kPolicyUserInfoVersion);
    return true;
}

bool BuildAccountPolicyUserInfo(ITradeBusiWndManager& manager, const SAccountInfo& account, PolicyUserInfo& out)
{
    out.fill(0);
    if (account.RecordCount() < 1)
        return false;
    std::vector<BYTE> head(kBizRequestHeadSize, 0);
    manager.FillRequestHeader(reinterpret_cast<char*>(head.data()), account.LoginRecordBytes(0).data());
    const bool built = BuildPolicyUserInfo(head, out);
    SecureWipe(head.data(), head.size());
    return built;
}
