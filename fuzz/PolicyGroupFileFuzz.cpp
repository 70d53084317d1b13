// Conditional-order group files and import files as a damaged disk or an older release leaves
// them.
//
// Input: one byte of switches (bit 0: an import file, else a group file; bit 1: deleted groups
// kept, as the conversion of the older single file reads them), then the file's bytes. What is
// read, of a damaged file too, must be whole groups of 1 to 15 orders (or import records whose
// bodies the file held); written again and read back, it must come back the same.
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "FuzzInput.h"

#include <vector>

namespace {

void GroupFile(std::span<const std::uint8_t> file, bool keepDeleted)
{
    // A damaged file still gives the whole records before its damage.
    std::vector<SPolicyGroup> groups;
    (void)ReadGroupFile(file, groups, keepDeleted);
    std::vector<const SPolicyGroup*> kept;
    for (const SPolicyGroup& group : groups) {
        CALVOX_FUZZ_CHECK(group.ItemCount() == group.Items().size());
        CALVOX_FUZZ_CHECK(group.ItemCount() >= 1 && group.ItemCount() <= kMaxGroupItems);
        if (PassesSaveTest(group))
            kept.push_back(&group);
    }
    const std::vector<BYTE> written = GroupFileBytes(kept);
    std::vector<SPolicyGroup> again;
    CALVOX_FUZZ_CHECK(ReadGroupFile(written, again, true));
    CALVOX_FUZZ_CHECK(again.size() == kept.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        CALVOX_FUZZ_CHECK(again[i] == *kept[i]);
}

void ImportFile(std::span<const std::uint8_t> file)
{
    std::vector<SPolicyGroupImportRecord> records;
    EFileDamage damage = EFileDamage::Unreadable;
    const bool whole = ReadImportFile(file, records, &damage);
    // Whole, or a bad head (nothing read), or cut short (the whole records before the cut), or
    // more after the count's records (those records).
    CALVOX_FUZZ_CHECK(whole == (damage == EFileDamage::None));
    CALVOX_FUZZ_CHECK(whole || damage == EFileDamage::CutShort || damage == EFileDamage::PastCount ||
                      (damage == EFileDamage::BadHead && records.empty()));
    std::size_t held = 0;
    std::vector<const SPolicyGroupImportRecord*> pointers;
    for (const SPolicyGroupImportRecord& record : records) {
        CALVOX_FUZZ_CHECK(!record.body.empty() && record.body.size() == record.head.bodyLength);
        held += kPolicyGroupImportHeadSize + record.body.size();
        pointers.push_back(&record);
    }
    CALVOX_FUZZ_CHECK(held <= file.size());
    std::vector<SPolicyGroupImportRecord> again;
    CALVOX_FUZZ_CHECK(ReadImportFile(ImportFileBytes(pointers), again));
    CALVOX_FUZZ_CHECK(again == records);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const auto file = input.Rest();
    if ((switches & 1) != 0)
        ImportFile(file);
    else
        GroupFile(file, (switches & 2) != 0);
    return 0;
}
