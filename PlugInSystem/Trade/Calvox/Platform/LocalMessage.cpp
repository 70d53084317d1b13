/*
 * Turns a message into one byte frame and back, for a stream that may deliver a frame in pieces.
 * Both directions share the header offsets and the byte-wise little-endian helpers, so the layout
 * does not depend on the machine's byte order. A reader decodes what it has gathered so far and,
 * after a complete frame, removes the consumed bytes before decoding the next.
 */
#include "Platform/LocalMessage.h"

namespace plat {
namespace {

static_assert(kLocalFrameDataLengthOffset + 4 == kLocalFrameHeaderSize, "the header ends with the data length");

// Overwrites bytes that must already exist in out, lowest first: 0x1234 with width 2 is stored as
// 34 12.
void PutLe(std::string& out, std::size_t offset, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLe(std::string_view in, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    // The step through unsigned char keeps a byte such as 0x80 from being sign-extended over the
    // higher bits.
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    return value;
}

}  // namespace

bool EncodeLocalFrame(const LocalMessage& message, std::string& out)
{
    if (message.name.size() > kMaxLocalMessageName || message.data.size() > kMaxLocalMessageData)
        return false;
    std::string frame(kLocalFrameHeaderSize, '\0');
    PutLe(frame, 0, kLocalFrameMagic, 4);
    PutLe(frame, 4, kLocalFrameVersion, 2);
    PutLe(frame, kLocalFrameNameOffset, message.name.size(), 2);
    PutLe(frame, kLocalFrameIdOffset, message.id, 4);
    PutLe(frame, kLocalFrameWParamOffset, message.wParam, 8);
    // A negative lParam travels as its 64-bit pattern and is cast back on reading: -1 is eight FF
    // bytes.
    PutLe(frame, kLocalFrameLParamOffset, static_cast<std::uint64_t>(message.lParam), 8);
    PutLe(frame, kLocalFrameDataLengthOffset, message.data.size(), 4);
    frame += message.name;
    frame += message.data;
    out = std::move(frame);
    return true;
}

LocalFrameStatus DecodeLocalFrame(std::string_view bytes, LocalMessage& message, std::size_t& consumed)
{
    consumed = 0;
    // Check what is there as early as it is there, so garbage is dropped before it piles up.
    if (bytes.size() >= 4 && GetLe(bytes, 0, 4) != kLocalFrameMagic)
        return LocalFrameStatus::Invalid;
    if (bytes.size() >= 6 && GetLe(bytes, 4, 2) != kLocalFrameVersion)
        return LocalFrameStatus::Invalid;
    if (bytes.size() < kLocalFrameHeaderSize)
        return LocalFrameStatus::NeedMore;
    const std::size_t nameLength = GetLe(bytes, kLocalFrameNameOffset, 2);
    const std::size_t dataLength = GetLe(bytes, kLocalFrameDataLengthOffset, 4);
    if (nameLength > kMaxLocalMessageName || dataLength > kMaxLocalMessageData)
        return LocalFrameStatus::Invalid;
    // Both lengths are under their caps here, so the sum cannot overflow: a name of 3 and data of
    // 10 give 45 bytes.
    const std::size_t total = kLocalFrameHeaderSize + nameLength + dataLength;
    if (bytes.size() < total)
        return LocalFrameStatus::NeedMore;
    message.name.assign(bytes.substr(kLocalFrameHeaderSize, nameLength));
    message.id = static_cast<std::uint32_t>(GetLe(bytes, kLocalFrameIdOffset, 4));
    message.wParam = GetLe(bytes, kLocalFrameWParamOffset, 8);
    message.lParam = static_cast<std::int64_t>(GetLe(bytes, kLocalFrameLParamOffset, 8));
    message.data.assign(bytes.substr(kLocalFrameHeaderSize + nameLength, dataLength));
    consumed = total;
    return LocalFrameStatus::Complete;
}

}  // namespace plat
