/*
 * Loads a folder of small fixture files into one SPeerFixtures and encodes two of its parts as
 * fixed-layout binary records. LoadPeerFixtures reads each file whole and hands the text to a
 * parser, which fills the struct or sets error; a malformed line ends the load without a result.
 * Only accounts.txt is required, and the other files leave defaults or empty containers when
 * absent. The encoders work apart from the loading: they start from zeroed buffers and write
 * fields at fixed offsets, with VerificationPicture supplying the image for the verification
 * record.
 */
#include "peers/TradingServer/TradingPeerFixtures.h"

#include "Platform/GbkCodec.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace peers::trading {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, which the .bin bodies need; text files may thus still
// carry CR LF. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Removes every CR and LF at the end but keeps trailing blanks, which count as part of the last
// field.
std::string TrimLineEnds(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Returns at least one part, even for an empty line, so callers may read parts[0] unchecked. Empty
// fields are kept: "a||b" gives three parts and "a|" gives two.
std::vector<std::string> SplitBars(const std::string& line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        parts.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// The lines of a fixture file that carry data (neither empty nor '#' comments), ends trimmed.
std::vector<std::string> DataLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = TrimLineEnds(line);
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// The whole text must be a number: "12x", "+5", " 5" and an empty text fail, while "-5" and "007"
// pass. On failure out may already hold the leading digits, so use it only after true.
bool ParseInt64(const std::string& text, std::int64_t& out)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// Appends to out, and does so before the check, so a false return can leave a stray value there.
// Empty text is valid and adds nothing; that is how a quote has no asks or no bids.
bool ParsePrices(const std::string& text, std::vector<float>& out)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t colon = std::min(text.find(':', start), text.size());
        char* end = nullptr;
        const std::string number = text.substr(start, colon - start);
        out.push_back(std::strtof(number.c_str(), &end));
        // strtof consumes nothing from an empty piece, which would pass the end test, so "1::2"
        // needs the explicit check for emptiness.
        if (number.empty() || end != number.c_str() + number.size())
            return false;
        start = colon + 1;
    }
    return true;
}

// A line such as "600000|10.00|10.10|10.11:10.12|" has five parts and gives two asks and no bids.
// The level volumes stay empty here.
bool ParseQuotes(const std::string& text, std::map<std::string, SPeerQuote>& quotes, std::string& error)
{
    for (const std::string& line : DataLines(text)) {
        const std::vector<std::string> parts = SplitBars(line);
        SPeerQuote quote;
        std::vector<float> prices;
        std::vector<float> second;
        if ((parts.size() != 5 && parts.size() != 6) || !ParsePrices(parts[1] + ":" + parts[2], prices) ||
            !ParsePrices(parts[3], quote.asks) || !ParsePrices(parts[4], quote.bids) ||
            (parts.size() == 6 && (!ParsePrices(parts[5], second) || second.size() != 1))) {
            error = "quotes.txt: \"" + line + "\" is not \"code|close|last|asks|bids[|second]\"";
            return false;
        }
        quote.previousClose = prices[0];
        quote.lastPrice = prices[1];
        quote.secondPrice = second.empty() ? 0.0f : second[0];
        // A repeated code replaces the quote of the earlier line.
        quotes[parts[0]] = quote;
    }
    return true;
}

// Line order matters: an "account" line selects the account to which the following "refuse",
// "bank" and "record" lines belong. One of those before the first "account" line is an error. The
// loop does not use DataLines because its messages need line numbers that count comments and blank
// lines too.
bool ParseAccounts(const std::string& text, SPeerFixtures& fixtures, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    SPeerAccount* current = nullptr;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = TrimLineEnds(line);
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = SplitBars(line);
        if (parts[0] == "account" && parts.size() == 3) {
            // The pointer outlives later insertions because std::map does not move its elements. A
            // repeated account gets the new passwords and keeps the records and banks read so far.
            current = &fixtures.accounts[parts[1]];
            current->password = parts[2];
            current->fundPassword = parts[2];
        } else if (parts[0] == "refuse" && parts.size() == 2 && current != nullptr) {
            current->refusal = parts[1];
        } else if (parts[0] == "bank" && parts.size() == 5 && current != nullptr) {
            SPeerBank bank{parts[1], parts[2], parts[3], 0};
            const std::size_t point = parts[4].find('.');
            std::int64_t whole = 0;
            std::int64_t cents = 0;
            // The part after the point must have exactly two characters: "12.34" has the point at
            // 2 and a size of 5, giving 12 * 100 + 34 = 1234 cents. "12" gives 1200, and "12.5" is
            // refused.
            if (!ParseInt64(parts[4].substr(0, point), whole) ||
                (point != std::string::npos &&
                 (parts[4].size() != point + 3 || !ParseInt64(parts[4].substr(point + 1), cents)))) {
                error = "accounts.txt line " + std::to_string(number) + ": a balance is not \"yuan.fen\"";
                return false;
            }
            bank.cents = whole * 100 + cents;
            current->banks.push_back(std::move(bank));
        } else if (parts[0] == "record" && parts.size() == 9 && current != nullptr) {
            SPeerAccountRecord record;
            record.market = parts[1];
            record.shareholderAccount = parts[2];
            record.shareholderName = parts[3];
            record.customerName = parts[6];
            record.branch = parts[7];
            record.certificate = parts[8];
            if (!ParseInt64(parts[4], record.fundAccount) || !ParseInt64(parts[5], record.customerId)) {
                error = "accounts.txt line " + std::to_string(number) + ": a number is not a number";
                return false;
            }
            current->records.push_back(std::move(record));
        } else {
            error = "accounts.txt line " + std::to_string(number) + " is not understood";
            return false;
        }
    }
    return true;
}

// Entries are appended in file order, and table keeps its default version if no "version" line
// appears.
bool ParseCodeTable(const std::string& market, const std::string& text, SPeerCodeTable& table, std::string& error)
{
    for (const std::string& line : DataLines(text)) {
        const std::vector<std::string> parts = SplitBars(line);
        std::int64_t number = 0;
        // Tested before the code lines, because "version|3" would otherwise be read as a security
        // code with the value 3.
        if (parts.size() == 2 && parts[0] == "version" && ParseInt64(parts[1], number)) {
            table.version = static_cast<std::uint32_t>(number);
            continue;
        }
        // A third field is accepted only if it is "U", so its mere presence can set suffixFlags
        // below.
        if ((parts.size() != 2 && !(parts.size() == 3 && parts[2] == "U")) || !ParseInt64(parts[1], number)) {
            error = "codes/" + market + ".txt: \"" + line + "\" is not \"code|value[|U]\"";
            return false;
        }
        table.codes.push_back(SPeerCode{parts[0], static_cast<std::int32_t>(number), parts.size() == 3});
    }
    return true;
}

// Files named <key>.<extension> in folder, with their contents.
std::map<std::string, std::string> FilesByStem(const fs::path& folder, const std::string& extension)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    // A missing folder gives an empty map, which makes these folders optional. Files that cannot
    // be read are left out without an error.
    if (!fs::is_directory(folder, ec))
        return files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension)
            continue;
        if (auto content = ReadWholeFile(entry.path()))
            files[entry.path().stem().string()] = std::move(*content);
    }
    return files;
}

// The size includes the terminator: a field of 11 gets at most 10 bytes of text. No terminator is
// written, so out must be zeroed beforehand and must hold offset + size bytes.
void PutText(Bytes& out, std::size_t offset, std::size_t size, const std::string& utf8)
{
    const std::string gbk = plat::Utf8ToGbkCut(utf8, size - 1);
    std::memcpy(out.data() + offset, gbk.data(), gbk.size());
}

// The digits of a 5 × 7 pixel font, one row a line from the top, the leftmost pixel the
// highest of five bits.
constexpr std::uint8_t kDigitGlyphs[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

}  // namespace

// The file is 6054 bytes whatever the code: 54 of headers and 25 rows of 240. Codes too long for
// the width are cut at a whole digit.
Bytes VerificationPicture(const std::string& code)
{
    constexpr int kRowBytes = kVerificationPictureWidth * 3;  // 240, already a multiple of 4
    constexpr std::uint32_t kPixelOffset = 54;
    const std::uint32_t imageBytes = kRowBytes * kVerificationPictureHeight;
    Bytes bmp(kPixelOffset + imageBytes, 0xFF);
    // The buffer starts as 0xFF for white pixels, so the headers must be cleared; fields not set
    // below, such as the compression, are then zero.
    std::fill(bmp.begin(), bmp.begin() + kPixelOffset, std::uint8_t{0});
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutU32(bmp.data() + 2, kPixelOffset + imageBytes);
    PutU32(bmp.data() + 10, kPixelOffset);
    PutU32(bmp.data() + 14, 40);
    PutU32(bmp.data() + 18, kVerificationPictureWidth);
    // A positive height tells BMP readers that the bottom row comes first, which the row flip in
    // dark matches.
    PutU32(bmp.data() + 22, kVerificationPictureHeight);
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    PutU32(bmp.data() + 34, imageBytes);
    // Rows are stored from the bottom up.
    const auto dark = [&](int x, int y) {
        const int row = kVerificationPictureHeight - 1 - y;
        std::fill_n(bmp.begin() + kPixelOffset + row * kRowBytes + x * 3, 3, std::uint8_t{0x20});
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int left = kVerificationGlyphLeft + static_cast<int>(i) * kVerificationGlyphAdvance;
        // Digits start at 6, 20, 34, 48 and 62. A sixth would span 76 to 86, beyond the 80 pixels,
        // so five fit. This break also keeps dark from writing into the next row or past the
        // buffer.
        if (left + 5 * kVerificationGlyphScale > kVerificationPictureWidth)
            break;
        if (code[i] < '0' || code[i] > '9')
            continue;  // the demo's codes are digits; anything else stays blank
        const std::uint8_t* glyph = kDigitGlyphs[code[i] - '0'];
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
                if ((glyph[gy] >> (4 - gx) & 1) != 0)
                    for (int dy = 0; dy < kVerificationGlyphScale; ++dy)
                        for (int dx = 0; dx < kVerificationGlyphScale; ++dx)
                            dark(left + gx * kVerificationGlyphScale + dx,
                                 kVerificationGlyphTop + gy * kVerificationGlyphScale + dy);
    }
    return bmp;
}

namespace {

}  // namespace

// Everything is collected in a local value, so the caller never gets a partly loaded set. Optional
// files that are absent are skipped, but one that is present and malformed fails the load.
std::optional<SPeerFixtures> LoadPeerFixtures(const std::string& folder, std::string& error)
{
    const fs::path root(folder);
    SPeerFixtures fixtures;
    const auto accounts = ReadWholeFile(root / "accounts.txt");
    if (!accounts) {
        error = "cannot read " + (root / "accounts.txt").string();
        return std::nullopt;
    }
    if (!ParseAccounts(*accounts, fixtures, error))
        return std::nullopt;
    // Trimming keeps the file's final newline out of the answer text. The stem is the key, so an
    // "@<value>" suffix stays part of it.
    for (auto& [fun, text] : FilesByStem(root / "answers", ".txt"))
        fixtures.answers[fun] = TrimLineEnds(text);
    for (auto& [fun, text] : FilesByStem(root / "errors", ".txt")) {
        const std::size_t lineEnd = text.find('\n');
        SPeerError entry;
        // strtol stops at the first character that is no digit, so a CR before the line end does
        // no harm: "17\r\nNo funds\r\n" gives 17 and "No funds". A first line that is no number
        // gives 0.
        entry.number = static_cast<std::uint32_t>(std::strtol(text.substr(0, lineEnd).c_str(), nullptr, 10));
        entry.message = lineEnd == std::string::npos ? std::string() : TrimLineEnds(text.substr(lineEnd + 1));
        fixtures.errors[fun] = entry;
    }
    for (auto& [code, body] : FilesByStem(root / "raw", ".bin")) {
        std::int64_t value = 0;
        // The name must be a whole number that fits the 16-bit key, 1 to 65535. Files with other
        // names are skipped silently.
        if (ParseInt64(code, value) && value > 0 && value < 65536)
            fixtures.rawBodies[static_cast<std::uint16_t>(value)] = Bytes(body.begin(), body.end());
    }
    // This book and the next are stored as raw text, so a malformed line in them is not noticed
    // during loading.
    if (auto book = ReadWholeFile(root / "policies.txt"))
        fixtures.policyBook = std::move(*book);
    if (auto watched = ReadWholeFile(root / "watched.txt"))
        fixtures.watchedBook = std::move(*watched);
    for (auto& [market, text] : FilesByStem(root / "codes", ".txt"))
        if (!ParseCodeTable(market, text, fixtures.codeTables[market], error))
            return std::nullopt;
    std::error_code ec;
    // FilesByStem does not fit here: public files keep their full name as the key, may have any
    // extension, and are stored untrimmed.
    if (fs::is_directory(root / "public", ec))
        for (const auto& entry : fs::directory_iterator(root / "public", ec))
            if (entry.is_regular_file())
                if (auto content = ReadWholeFile(entry.path()))
                    fixtures.publicFiles[entry.path().filename().string()] = std::move(*content);
    if (const auto time = ReadWholeFile(root / "servertime.txt")) {
        const std::vector<std::string> parts = SplitBars(TrimLineEnds(*time));
        std::int64_t date = 0;
        std::int64_t clock = 0;
        // Only the form is checked, not the range of date or time. Leading zeros are fine:
        // "093000" is read as 93000.
        if (parts.size() != 2 || !ParseInt64(parts[0], date) || !ParseInt64(parts[1], clock)) {
            error = "servertime.txt is not \"yyyymmdd|hhmmss\"";
            return std::nullopt;
        }
        fixtures.serverTime = std::pair(static_cast<std::int32_t>(date), static_cast<std::int32_t>(clock));
    }
    if (const auto quotes = ReadWholeFile(root / "quotes.txt"))
        if (!ParseQuotes(*quotes, fixtures.quotes, error))
            return std::nullopt;
    if (const auto verification = ReadWholeFile(root / "verification.txt")) {
        const std::vector<std::string> parts = SplitBars(TrimLineEnds(*verification));
        std::int64_t refetch = 0;
        // The file must be a single line, since a second one would end up in the last field and
        // fail the number test. Negative values are refused before the cast to unsigned could turn
        // them into huge intervals.
        if (parts.size() != 3 || !ParseInt64(parts[2], refetch) || refetch < 0) {
            error = "verification.txt is not \"id|code|refetch ms\"";
            return std::nullopt;
        }
        fixtures.verification = SPeerVerification{parts[0], parts[1], static_cast<std::uint32_t>(refetch)};
    }
    return fixtures;
}

Bytes EncodeAccountRecord(const SPeerAccountRecord& record)
{
    // The zero fill supplies the terminators PutText relies on. The last field ends at 82 + 129 =
    // 211, so the remaining 203 bytes stay zero.
    Bytes out(kAccountRecordBytes, 0);
    PutText(out, 2, 2, record.market);
    PutText(out, 4, 11, record.shareholderAccount);
    PutText(out, 15, 17, record.shareholderName);
    PutI64(out.data() + 32, record.fundAccount);
    PutI64(out.data() + 40, record.customerId);
    PutText(out, 48, 17, record.customerName);
    PutText(out, 65, 5, record.branch);
    PutText(out, 82, 129, record.certificate);
    return out;
}

Bytes EncodeVerificationRecord(const SPeerVerification& verification)
{
    const Bytes image = VerificationPicture(verification.code);
    // 34 bytes precede the image, so with a 6054-byte picture the record has 6088 bytes.
    Bytes out(34 + image.size(), 0);
    // The id is copied byte for byte without conversion and cut at 20. An id of full length has no
    // terminator within its field.
    const std::size_t idLength = std::min<std::size_t>(verification.id.size(), 20);
    std::memcpy(out.data(), verification.id.data(), idLength);
    PutU32(out.data() + 25, verification.refetchMs);
    PutU32(out.data() + 30, static_cast<std::uint32_t>(image.size()));
    std::copy(image.begin(), image.end(), out.begin() + 34);
    return out;
}

}  // namespace peers::trading
