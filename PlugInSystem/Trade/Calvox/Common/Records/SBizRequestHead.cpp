/*
 * Converts the request head between its strings and its packed bytes, and builds and reads the
 * request text behind it. ForEachText pairs fields with members for both directions, so writer and
 * reader cannot drift apart. A sender first makes the buffer, whose head fields stay zero until
 * WriteBizRequestHead fills them.
 */
#include "Common/Records/SBizRequestHead.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Common/Utility/SecureWipe.h"

#include <algorithm>
#include <cstring>

namespace {

// Head is deduced as const for writing and as mutable for reading, so one list serves both. The
// branch code is visited twice, at bytes 8 and 317.
template <typename Head, typename Visit> void ForEachText(Head& head, Visit visit)
{
    using namespace biz_head_field;
    visit(kBranchCode, head.branchCode);
    visit(kPassword, head.password);
    visit(kInternetAddress, head.internetAddress);
    visit(kBranchCodeAgain, head.branchCode);
    visit(kCustomerCert, head.customerCert);
    visit(kTerminalText, head.terminalText);
}

}  // namespace

SBizRequestHead::~SBizRequestHead()
{
    SecureWipe(password.data(), password.size());
}

void WriteBizRequestHead(const SBizRequestHead& head, std::span<BYTE, kBizHeadFieldsSize> out)
{
    std::fill(out.begin(), out.end(), BYTE{0});
    le::Put64(out.data() + biz_head_field::kCustomerId, static_cast<std::uint64_t>(head.customerId));
    ForEachText(head, [&](const account_field::Field& f, const std::string& text) {
        PutRecordText(std::span<BYTE>(out).subspan(f.offset, f.size), text);
    });
}

bool ReadBizRequestHead(std::span<const BYTE> in, SBizRequestHead& out)
{
    if (in.size() < kBizHeadFieldsSize)
        return false;
    out.customerId = static_cast<std::int64_t>(le::Get64(in.data() + biz_head_field::kCustomerId));
    // The branch code stands twice; the second place is read last and wins.
    ForEachText(out, [&](const account_field::Field& f, std::string& text) {
        text = GetRecordText(in.subspan(f.offset, f.size));
    });
    return true;
}

std::vector<BYTE> MakeTextRequestBuffer(std::string_view text)
{
    std::vector<BYTE> buffer(text.size() + kBizRequestOverhead, BYTE{0});
    // The length counts the terminator: a text of 10 bytes gives a buffer of 738 bytes, the value
    // 11 here, and a final zero at byte 737.
    le::Put32(buffer.data() + biz_head_field::kTextLength, static_cast<DWORD>(text.size() + 1));
    if (!text.empty())
        std::memcpy(buffer.data() + kBizRequestTextOffset, text.data(), text.size());
    return buffer;
}

std::string_view RequestTextOf(std::span<const BYTE> buffer)
{
    // A buffer of exactly 727 bytes is a head without text.
    if (buffer.size() <= kBizRequestTextOffset)
        return {};
    const auto text = buffer.subspan(kBizRequestTextOffset);
    // Without a zero byte the search ends at the buffer's end, so the view never runs past it.
    const auto end = std::find(text.begin(), text.end(), BYTE{0});
    return {reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(end - text.begin())};
}
