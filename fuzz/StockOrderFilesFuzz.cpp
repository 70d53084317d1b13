// The stock plug-in's own files of special orders, as another release or a damaged disk leaves
// them: the pre-placed order book ("InfoCustom/<account>/YMD.dat", records of 120 bytes) and
// the flash-order settings ("UserData/<fund id>/FlashOrderSetting.dat", 12 bytes).
//
// Input: a byte choosing the file (bit 0: the flash-order settings, else the book), then the
// file's bytes. The book holds one entry per whole record, in the file's order; a file cut
// inside a record is told, then kept aside as it was by the save that writes the whole records
// (which reads back the same) and told again; a whole file is neither kept aside nor told. The flash-order
// settings hold every field within its range and read back as written.
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"
#include "Business/Pentrix/SpecialOrders/FlashOrderSettings.h"
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Platform/FileIo.h"

#include <array>
#include <filesystem>
#include <string>

namespace {

std::string Book(const CPreEmbedBook& book)
{
    std::string bytes;
    for (const CPreEmbedBook::Entry& entry : book.Entries())
        bytes += pre_embed::Serialize(entry.record);
    return bytes;
}

void PrePlacedBook(const std::string& file)
{
    static const std::string folder = FuzzScratchFolder() + "InfoCustom/1001/";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    CPreEmbedBook book(folder);
    if (!plat::WriteFileAtomic(book.FilePath(), file))
        return;
    CALVOX_FUZZ_CHECK(book.Load());
    CALVOX_FUZZ_CHECK(book.Entries().size() == file.size() / pre_embed::kRecordSize);
    const bool cut = file.size() % pre_embed::kRecordSize != 0;
    CALVOX_FUZZ_CHECK(book.TakeNotice().empty() == !cut);
    CALVOX_FUZZ_CHECK(!book.ReadFailed());
    const std::string held = Book(book);
    CALVOX_FUZZ_CHECK(book.Save() == CPreEmbedBook::SaveResult::Saved);
    CALVOX_FUZZ_CHECK(book.TakeNotice().empty() == !cut);
    if (cut) {
        std::string kept;
        CALVOX_FUZZ_CHECK(plat::ReadWholeFile(book.FilePath() + ".cut-short", kept) && kept == file);
    }
    std::string written;
    CALVOX_FUZZ_CHECK(plat::ReadWholeFile(book.FilePath(), written) && written == held);
    CPreEmbedBook again(folder);
    CALVOX_FUZZ_CHECK(again.Load() && Book(again) == held && again.TakeNotice().empty());
}

void FlashOrderFile(std::span<const BYTE> file)
{
    const FlashOrderSettings read = ReadFlashOrderSettings(file);
    CALVOX_FUZZ_CHECK(read.mode == 0 || read.mode == 1);
    CALVOX_FUZZ_CHECK(read.quantity >= 0 && read.quantity <= kFlashQuantityLimit);
    CALVOX_FUZZ_CHECK(read.ratio >= 1 && read.ratio <= kFlashRatioLimit);
    std::array<BYTE, kFlashOrderSettingsSize> written{};
    WriteFlashOrderSettings(read, written);
    CALVOX_FUZZ_CHECK(ReadFlashOrderSettings(written) == read);
    // The file as the dialog loads it.
    static const std::string path = FlashOrderSettingsPath(FuzzScratchFolder(), 880001);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (plat::WriteFileAtomic(path, std::string(CFuzzInput::Text(file))))
        CALVOX_FUZZ_CHECK(LoadFlashOrderSettings(path) ==
                          (file.size() <= kFlashOrderSettingsSize * 16 ? read : FlashOrderSettings{}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const auto file = input.Rest();
    if ((switches & 1) != 0)
        FlashOrderFile(file);
    else
        PrePlacedBook(std::string(CFuzzInput::Text(file)));
    return 0;
}
