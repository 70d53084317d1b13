/*
 * Reads and checks verification records, builds the two requests for them, and tests whether a
 * bitmap's headers and pixels fit its bytes. A record can only be made by one of the two
 * factories, which compare the announced image length with the bytes received; the accessors rely
 * on that and check nothing again. Over the server connection the answer head is read first, and
 * the length it gives is that of the body FromServerBody takes.
 */
#include "Business/Corvana/Login/SVerifyCodeRecord.h"

#include "Common/Utility/LittleEndian.h"

#include <cstring>

namespace {

// The 35 request bytes less the 6 of function number and length; width and height fill the last
// eight.
constexpr std::size_t kRequestBodyLength = 29;
constexpr std::size_t kRequestWidthOffset = 27;
constexpr std::size_t kRequestHeightOffset = 31;

constexpr std::size_t kBitmapFileHeaderSize = 14;
constexpr std::size_t kBitmapPixelOffsetAt = 10;
constexpr std::size_t kBitmapInfoMinSize = 40;
constexpr std::size_t kBitmapWidthAt = 18;
constexpr std::size_t kBitmapHeightAt = 22;
constexpr std::size_t kBitmapBitsAt = 28;

// Needs at least kVerifyRecordHeadSize bytes, so callers test the size before calling.
std::uint32_t ImageLengthOf(std::span<const BYTE> bytes)
{
    return le::Get32(bytes.data() + kVerifyImageLengthOffset);
}

}  // namespace

std::optional<SVerifyCodeRecord> SVerifyCodeRecord::FromChannelAnswer(std::span<const BYTE> bytes)
{
    if (bytes.size() < kVerifyRecordHeadSize)
        return std::nullopt;
    // Added in 64 bits, since a length near the 32-bit limit would otherwise wrap to a small sum.
    // A length of 100 requires exactly 134 bytes.
    if (static_cast<std::uint64_t>(ImageLengthOf(bytes)) + kVerifyRecordHeadSize != bytes.size())
        return std::nullopt;
    return SVerifyCodeRecord(std::vector<BYTE>(bytes.begin(), bytes.end()));
}

std::optional<SVerifyCodeRecord> SVerifyCodeRecord::FromServerBody(std::span<const BYTE> bytes)
{
    if (bytes.size() <= kVerifyRecordHeadSize)
        return std::nullopt;
    const std::uint64_t announced = static_cast<std::uint64_t>(ImageLengthOf(bytes)) + kVerifyRecordHeadSize;
    // Surplus bytes are allowed here, unlike in the channel answer: with a length of 100, a body
    // of 200 bytes keeps its first 134.
    if (announced > bytes.size())
        return std::nullopt;
    return SVerifyCodeRecord(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(announced)));
}

std::string SVerifyCodeRecord::Id() const
{
    const auto* text = reinterpret_cast<const char*>(m_bytes.data());
    // The id may fill all 20 bytes without a zero, so the search for its end must be bounded.
    return std::string(text, ::strnlen(text, kVerifyIdSize));
}

std::uint32_t SVerifyCodeRecord::RefetchMs() const
{
    return le::Get32(m_bytes.data() + kVerifyRefetchOffset);
}

std::span<const BYTE> SVerifyCodeRecord::Image() const
{
    return std::span<const BYTE>(m_bytes).subspan(kVerifyRecordHeadSize, ImageLengthOf(m_bytes));
}

std::array<BYTE, kVerifyRequestSize> VerifyCodeRequest(std::uint32_t width, std::uint32_t height)
{
    // Bytes 6 to 26, between the length and the width, stay zero.
    std::array<BYTE, kVerifyRequestSize> request{};
    le::Put16(request.data(), kVerifyCodeFunction);
    le::Put32(request.data() + 2, kRequestBodyLength);
    le::Put32(request.data() + kRequestWidthOffset, width);
    le::Put32(request.data() + kRequestHeightOffset, height);
    return request;
}

std::array<BYTE, 8> VerifyCodeChannelRequest(std::uint32_t width, std::uint32_t height)
{
    std::array<BYTE, 8> body{};
    le::Put32(body.data(), width);
    le::Put32(body.data() + 4, height);
    return body;
}

std::optional<std::uint32_t> ReadVerifyAnswerHead(std::span<const BYTE, kVerifyAnswerHeadSize> head)
{
    const std::uint32_t length = le::Get32(head.data() + 2);
    if (le::Get16(head.data()) != kVerifyCodeFunction || length == 0 || length >= kVerifyBodyLimit)
        return std::nullopt;
    return length;
}

bool BitmapFitsInBytes(std::span<const BYTE> bitmap)
{
    if (bitmap.size() < kBitmapFileHeaderSize + kBitmapInfoMinSize || bitmap[0] != 'B' || bitmap[1] != 'M')
        return false;
    const std::uint64_t infoSize = le::Get32(bitmap.data() + kBitmapFileHeaderSize);
    const std::uint64_t pixelOffset = le::Get32(bitmap.data() + kBitmapPixelOffsetAt);
    if (infoSize < kBitmapInfoMinSize || kBitmapFileHeaderSize + infoSize > bitmap.size() || pixelOffset > bitmap.size())
        return false;
    const auto width = static_cast<std::int32_t>(le::Get32(bitmap.data() + kBitmapWidthAt));
    const auto height = static_cast<std::int32_t>(le::Get32(bitmap.data() + kBitmapHeightAt));
    const std::uint32_t bits = le::Get16(bitmap.data() + kBitmapBitsAt);
    if (width <= 0 || height == 0 || bits == 0 || bits > 32)
        return false;
    // Rows are rounded up to whole 32-bit words: 80 pixels at 24 bits are 1920 bits, so 240 bytes,
    // and 25 such rows need 6000.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    // A negative height marks a bitmap stored top row first. It is widened before the sign change
    // because the smallest 32-bit value has no positive counterpart.
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // The subtraction cannot wrap because the pixel offset was checked against the size above.
    // With at most 32 bits a pixel, the product stays below 2^64.
    return rowBytes * rows <= bitmap.size() - pixelOffset;
}
