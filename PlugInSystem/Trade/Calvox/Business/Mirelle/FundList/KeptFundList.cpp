/*
 * Wraps the fund list text the manager holds in an answer-shaped buffer and hands it to the
 * manager's own parser, so kept text fills the table the way a received answer does.
 */
#include "Business/Mirelle/FundList/KeptFundList.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr const char* kKeptFundListFunction = "410231";

}  // namespace

void LoadKeptFundList(ITradeBusiWndManager* manager, CTextTable& table)
{
    table.RemoveAll();
    std::string text;
    if (manager == nullptr || manager->GetFundListText(&text, "", -1) == nullptr)
        return;
    // Read as an answer: its length first, its text from the answer text's place, terminated.
    const std::string gbk = plat::Utf8ToGbk(text);
    if (gbk.size() >= std::numeric_limits<std::uint32_t>::max())
        return;
    // For 10 bytes of GBK text this is the offset plus 11, the last byte staying zero.
    std::vector<BYTE> body(kTextAnswerTextOffset + gbk.size() + 1, 0);
    le::Put32(body.data(), static_cast<DWORD>(gbk.size()));
    std::memcpy(body.data() + kTextAnswerTextOffset, gbk.data(), gbk.size());
    std::string function;
    // The parser may have filled the table before the function number is compared, so a mismatch
    // empties it too.
    if (!manager->ParseAnswer(body.data(), &function, &table, FALSE) || function != kKeptFundListFunction)
        table.RemoveAll();
}
