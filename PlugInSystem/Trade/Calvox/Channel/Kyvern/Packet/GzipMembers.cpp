#include "Channel/Kyvern/Packet/GzipMembers.h"

#include "Common/Utility/LittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// zlib is fed at most this much input per call.
constexpr std::size_t kInflateStep = 16'384;
// The output starts with this much room (or the expected size, when smaller) and doubles as
// it fills: a false size claim in a packet head then costs at most twice what truly inflated.
constexpr std::size_t kFirstOutputRoom = 65'536;

constexpr BYTE kMagic1 = 0x1f;
constexpr BYTE kMagic2 = 0x8b;
constexpr BYTE kMethodDeflate = 8;
constexpr std::size_t kFixedHeaderSize = 10;
constexpr std::size_t kTrailerSize = 8;  // CRC-32, then the size modulo 2^32

// Header flags (RFC 1952, 2.3.1).
constexpr BYTE kFlagHeaderCrc = 0x02;
constexpr BYTE kFlagExtra = 0x04;
constexpr BYTE kFlagName = 0x08;
constexpr BYTE kFlagComment = 0x10;
constexpr BYTE kFlagReserved = 0xe0;

bool StartsMember(std::span<const BYTE> data, std::size_t at)
{
    return data.size() - at >= 2 && data[at] == kMagic1 && data[at + 1] == kMagic2;
}

// The offset of the member's deflate data, or 0 when the header is damaged or truncated.
std::size_t SkipMemberHeader(std::span<const BYTE> data, std::size_t at)
{
    if (data.size() - at < kFixedHeaderSize || data[at + 2] != kMethodDeflate)
        return 0;
    const BYTE flags = data[at + 3];
    if ((flags & kFlagReserved) != 0)
        return 0;
    std::size_t pos = at + kFixedHeaderSize;
    if ((flags & kFlagExtra) != 0) {
        if (data.size() - pos < 2)
            return 0;
        const std::size_t extra = le::Get16(data.data() + pos);
        pos += 2;
        if (data.size() - pos < extra)
            return 0;
        pos += extra;
    }
    for (const BYTE flag : {kFlagName, kFlagComment}) {
        if ((flags & flag) == 0)
            continue;
        const auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end(), BYTE{0});
        if (end == data.end())
            return 0;
        pos = static_cast<std::size_t>(end - data.begin()) + 1;
    }
    if ((flags & kFlagHeaderCrc) != 0) {
        if (data.size() - pos < 2)
            return 0;
        pos += 2;
    }
    return pos;
}

// Doubles the room of out (to the first room at least), never past limit.
void GrowOutput(std::vector<BYTE>& out, std::size_t limit)
{
    const std::size_t size = std::min(limit, std::max(kFirstOutputRoom, out.size() * 2));
    if (size <= out.size())
        return;
    // reserve first: left to itself, resize may take more capacity than the limit.
    out.reserve(size);
    out.resize(size);
}

struct InflateEnd {
    void operator()(z_stream* s) const
    {
        inflateEnd(s);
        delete s;
    }
};

}  // namespace

bool InflateGzipMembers(std::span<const BYTE> data, std::size_t expectedSize, std::vector<BYTE>& out)
{
    out.clear();
    if (data.size() < 4 || le::Get32(data.data() + data.size() - 4) > expectedSize)
        return false;
    std::size_t in = 0;
    std::size_t produced = 0;
    bool firstMember = true;
    while (in < data.size()) {
        if (!firstMember && !StartsMember(data, in)) {
            // Not another member: the rest goes to the output as it is.
            const std::size_t rest = data.size() - in;
            if (rest > expectedSize - produced)
                return false;
            out.reserve(produced + rest);
            out.resize(produced + rest);
            std::memcpy(out.data() + produced, data.data() + in, rest);
            produced += rest;
            break;
        }
        firstMember = false;
        if (!StartsMember(data, in))
            return false;
        const std::size_t deflateStart = SkipMemberHeader(data, in);
        if (deflateStart == 0)
            return false;

        std::unique_ptr<z_stream, InflateEnd> stream(new z_stream{});
        if (inflateInit2(stream.get(), -MAX_WBITS) != Z_OK) {
            delete stream.release();
            return false;
        }
        const std::size_t memberOut = produced;
        in = deflateStart;
        for (;;) {
            if (produced == out.size())
                GrowOutput(out, expectedSize);
            const std::size_t step = std::min(kInflateStep, data.size() - in);
            // zlib wants a valid output pointer even when there is no room left: an empty
            // final block may still follow a full output.
            BYTE sink = 0;
            stream->next_out = produced < out.size() ? out.data() + produced : &sink;
            stream->avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, 1u << 30));
            stream->next_in = const_cast<Bytef*>(data.data() + in);
            stream->avail_in = static_cast<uInt>(step);
            const uInt roomBefore = stream->avail_out;
            const int rc = inflate(stream.get(), Z_NO_FLUSH);
            in += step - stream->avail_in;
            produced += roomBefore - stream->avail_out;
            if (rc == Z_STREAM_END)
                break;
            // Z_BUF_ERROR: no progress was possible, because the data ends inside the member
            // or the output has reached the expected size while the member goes on. Anything
            // else is damage.
            if (rc != Z_OK)
                return false;
        }
        if (data.size() - in < kTrailerSize)
            return false;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + memberOut, static_cast<uInt>(produced - memberOut));
        if (crc != le::Get32(data.data() + in))
            return false;
        in += kTrailerSize;
    }
    out.resize(produced);
    return produced == expectedSize;
}

std::vector<BYTE> MakeGzipMember(std::span<const BYTE> data)
{
    z_stream stream{};
    // 16 + MAX_WBITS: zlib writes the gzip header and trailer itself.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::vector<BYTE> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : std::vector<BYTE>{};
}
