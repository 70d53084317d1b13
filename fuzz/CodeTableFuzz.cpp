// The stock code table's answers (channel code 503) as the trading server sends them, several
// into one table as the three markets' answers of a login come: the answer's head and the
// count it announces, and the listed entries stored, replaced and looked up.
//
// Input: answers, each a byte naming the request it answers (0: no request, 1 to 3: the
// three markets' requests, else an id no request has) and a length-prefixed body.
#include "Business/Corvana/Downloads/CCodeTable.h"
#include "Business/Corvana/Downloads/CodeTableRecords.h"
#include "FuzzInput.h"

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr unsigned kFirstRequestId = 1;
constexpr std::size_t kMaxAnswers = 8;

struct SMarket {
    const char* word;
    const char* code;
};
constexpr SMarket kMarkets[] = {{"SHHQ", "1"}, {"SZHQ", "0"}, {"BJHQ", "B"}};

// What a table must hold after an answer: the last listed entry of each key, as it came; and
// how many listed entries the answer had.
struct SListed {
    std::map<std::string, CodeEntry> byKey;
    std::size_t count = 0;
};

SListed ListedEntries(const SCodeTableAnswer& answer)
{
    SListed listed;
    for (std::size_t offset = 0; offset < answer.entries.size(); offset += kCodeEntrySize) {
        CodeEntry entry;
        std::memcpy(entry.data(), answer.entries.data() + offset, kCodeEntrySize);
        if (CodeEntryValue(entry) < kMinListedValue)
            continue;
        listed.byKey[std::string(CodeEntryKey(entry))] = entry;
        ++listed.count;
    }
    return listed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    // One table per input, as one plug-in keeps one for all its logins.
    CCodeTable table;
    for (std::size_t i = 0; i < table.Items().size(); ++i)
        table.Items()[i].requestId = kFirstRequestId + static_cast<unsigned>(i);

    for (std::size_t n = 0; n < kMaxAnswers && !input.Empty(); ++n) {
        const std::uint8_t which = input.Byte();
        const auto body = input.Chunk();
        const unsigned requestId = which <= 3 ? which : 1000u + which;
        const std::size_t before = table.Size();

        const std::size_t stored = table.TakeAnswer(requestId, body);

        if (which >= 1 && which <= 3 && !body.empty()) {
            const auto& item = table.Items()[which - 1];
            CALVOX_FUZZ_CHECK(item.answered && item.requestId == 0);
        }
        CALVOX_FUZZ_CHECK(table.Size() >= before);
        SCodeTableAnswer answer;
        if (!ReadCodeTableAnswer(body, answer) || !answer.hasTable || answer.kind != kCodeTableKind) {
            CALVOX_FUZZ_CHECK(stored == 0 && table.Size() == before);
            continue;
        }
        CALVOX_FUZZ_CHECK(answer.entries.size() == std::size_t{answer.count} * kCodeEntrySize);
        CALVOX_FUZZ_CHECK(answer.entries.data() + answer.entries.size() <= body.data() + body.size());
        const SListed listed = ListedEntries(answer);
        CALVOX_FUZZ_CHECK(stored == listed.count);
        for (const auto& [key, entry] : listed.byKey) {
            const CodeEntry* found = table.Find(key);
            CALVOX_FUZZ_CHECK(found != nullptr && *found == entry);
            // The suffix of a name is looked up by the market's code and the security's code.
            for (const SMarket& market : kMarkets) {
                if (key.rfind(market.word, 0) != 0 || key.size() == std::strlen(market.word))
                    continue;
                const std::string code = key.substr(std::strlen(market.word));
                const bool suffix = std::strcmp(table.NameSuffix(code.c_str(), market.code), "-U") == 0;
                CALVOX_FUZZ_CHECK(suffix == CodeEntryHasSuffixFlags(entry));
            }
        }
    }
    return 0;
}
