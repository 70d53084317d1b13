// A trading server's answers to the speed test's pings, as the ping socket reads them off a
// loopback connection: 32-byte heads (function code, body length, the ping's sequence number)
// and their bodies, across any reads, and the connection's end, orderly or reset.
//
// Input: a byte for the number of pings (1 to 4), then the server's writes, each a control
// byte and a length-prefixed piece; every write reaches the socket as a read of its own.
// Control bit 0: the sequence number of ping (control >> 4) % count goes into the piece at the
// place of an answer's sequence (bytes 6 to 9), so that answers can match the pings, whose
// numbers the process hands out; bit 2: the server hangs up after the piece, bit 3: with a
// reset. The server hangs up after the last piece anyway.
//
// A ping counts as answered exactly when the stream, read plainly, holds a whole answer of
// code 601 with its sequence number before a head that announces an over-long body.
#include "Business/Corvana/ServerChoice/CTradePingSocket.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzInput.h"
#include "FuzzLoopback.h"

#include <set>
#include <vector>

namespace {

constexpr std::size_t kMaxWrites = 16;
constexpr std::size_t kMaxWriteBytes = 4096;
constexpr std::size_t kMaxPings = 4;

struct SWrite {
    std::uint8_t control = 0;
    std::vector<std::uint8_t> bytes;
};

// The sequence numbers a plain reading of the whole stream finds answered.
std::set<DWORD> Answered(const std::vector<std::uint8_t>& stream)
{
    std::set<DWORD> answered;
    std::size_t at = 0;
    while (stream.size() - at >= kPingHeaderSize) {
        const SPingHeader header =
            ReadPingHeader(std::span<const BYTE, kPingHeaderSize>(stream.data() + at, kPingHeaderSize));
        if (header.bodyLength > kMaxPingAnswerBody || stream.size() - at - kPingHeaderSize < header.bodyLength)
            break;
        if (header.functionCode == kPingFunctionCode)
            answered.insert(header.sequence);
        at += kPingHeaderSize + header.bodyLength;
    }
    return answered;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)CFuzzLoopback::Listener();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const int count = 1 + input.Byte() % kMaxPings;
    std::vector<SWrite> writes;
    while (!input.Empty() && writes.size() < kMaxWrites) {
        SWrite write;
        write.control = input.Byte();
        const auto bytes = input.Chunk(kMaxWriteBytes);
        write.bytes.assign(bytes.begin(), bytes.end());
        writes.push_back(std::move(write));
    }

    CTSSocketMap map;
    CTradePingSocket socket(&map);
    CFuzzLoopback server(map);
    if (!socket.PingStart(SServerEndpoint{"127.0.0.1", CFuzzLoopback::Listener().Port()},
                          CFuzzLoopback::Listener().Port(), count) ||
        !server.Accept(socket))
        return 0;
    // Every ping out first, so that the script can name their numbers.
    (void)server.PollUntil([&] { return static_cast<int>(socket.Entries().size()) == count; });
    if (static_cast<int>(socket.Entries().size()) != count)
        return 0;

    std::vector<std::uint8_t> stream;
    bool reset = false;
    for (SWrite& write : writes) {
        if ((write.control & 1) != 0 && write.bytes.size() >= 10) {
            const DWORD sequence = socket.Entries()[(write.control >> 4) % count].sequence;
            le::Put32(write.bytes.data() + 6, sequence);
        }
        stream.insert(stream.end(), write.bytes.begin(), write.bytes.end());
        server.Deliver(socket, write.bytes);
        if ((write.control & 0x0C) != 0) {
            reset = (write.control & 8) != 0;
            break;
        }
    }
    // What the socket has read is settled before the end, so a reset loses none of it.
    const std::set<DWORD> answered = Answered(stream);
    bool all = true;
    bool anyMeasured = false;  // an answer in a later tick than its ping: one in the same tick measured nothing
    for (const SPingEntry& entry : socket.Entries()) {
        CALVOX_FUZZ_CHECK(entry.answered == (answered.count(entry.sequence) != 0));
        all = all && entry.answered;
        anyMeasured = anyMeasured || (entry.answered && entry.receiveTick != entry.sendTick);
    }
    CALVOX_FUZZ_CHECK(socket.IsComplete() == all);
    CALVOX_FUZZ_CHECK((socket.GetAverageDelay() >= 0) == anyMeasured);
    server.HangUp(socket, reset);
    CALVOX_FUZZ_CHECK(socket.GetState() == CTSSocket::kStateClosed);
    return 0;
}
