// The market-data client's bytes on the link, as the link's socket reads them off a loopback
// connection: the packets cut out by their 8-byte head across any reads, each handed through
// the link's worker to the stock plug-in's bridge, and from there to the open
// conditional-order view; the client's version record kept and read.
//
// Input: one byte of switches (bit 0: the session is logged out, bit 1: it is locked, bit 2:
// no view is open, bit 3: the view's window cannot be made, bit 4: the client ends with a
// reset), then the client's writes, each length-prefixed; every write reaches the socket as a
// read of its own.
//
// The packets delivered must be exactly those a plain reading of the whole stream finds, up to
// the first head that cannot be right, which ends the link.
#include "Business/Corvana/MarketLink/CZeltClientSocket.h"
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/MarketLink/ZeltLinkTestDoubles.h"
#include "Business/Pentrix/Plugin/CZeltClientBridge.h"
#include "Business/Pentrix/Shared/IConditionalOrderView.h"
#include "Business/Pentrix/Shared/ZeltClientPackets.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzInput.h"
#include "FuzzLoopback.h"

#include <QLoggingCategory>

#include <vector>

namespace {

constexpr std::size_t kMaxWrites = 32;
constexpr std::size_t kMaxWriteBytes = 16 * 1024;

// The view checks that every packet queued on it is whole: as long as its head says.
class CCheckingView final : public IConditionalOrderView {
public:
    HWND ConditionalOrderHwnd() const override { return kNullHwnd; }
    void PostZeltClientPacket(DWORD, DWORD, std::span<const BYTE> packet) override
    {
        CALVOX_FUZZ_CHECK(packet.size() >= kZeltPacketHeadSize);
        CALVOX_FUZZ_CHECK(ReadZeltPacketHead(packet.data()).size == packet.size());
        ++queued;
    }
    void CancelPendingRequests() override { ++cancels; }

    int queued = 0;
    int cancels = 0;
};

// The stock plug-in's side of the interface, as its plug-in object forwards it.
class CBridgeAdapter final : public ITrade2ZeltClientManager2 {
public:
    explicit CBridgeAdapter(CZeltClientBridge& bridge) : m_bridge(bridge) {}
    void* QueryInterface(int) override { return nullptr; }
    int PostClientPacket(std::uint32_t low, std::uint32_t high, const void* packet, void*) override
    {
        return m_bridge.PostClientPacket(low, high, static_cast<const BYTE*>(packet));
    }
    int PostValueNotice(std::uint32_t low, std::uint32_t high, std::intptr_t, std::uint32_t value, void*) override
    {
        return m_bridge.PostValueNotice(low, high, value);
    }
    int SendVersionInfoToCalvox(const void* record, void*) override
    {
        return m_bridge.StoreVersionInfo(static_cast<const BYTE*>(record));
    }
    int GetCalvoxFundId(std::intptr_t, std::intptr_t) override { return 1; }
    int PostQueryNotice(std::uint32_t low, std::uint32_t high, std::intptr_t, void*) override
    {
        return m_bridge.PostQueryNotice(low, high);
    }
    int PostCommandPacket(std::uint32_t low, std::uint32_t high, std::intptr_t, const void* packet, void*) override
    {
        return m_bridge.PostCommandPacket(low, high, static_cast<const BYTE*>(packet));
    }
    int PostClientPacket2(std::uint32_t low, std::uint32_t high, const void* packet, void*) override
    {
        return m_bridge.PostClientPacket(low, high, static_cast<const BYTE*>(packet));
    }
    int Reserved8(std::intptr_t, std::intptr_t) override { return 1; }
    void Reserved9(std::intptr_t) override {}

private:
    CZeltClientBridge& m_bridge;
};

// The stream read plainly, all at once: the whole packets before the first head that cannot
// be right, and whether there is one.
struct SFraming {
    std::uint64_t packets = 0;
    bool fault = false;
};

SFraming Frame(const std::vector<std::uint8_t>& stream)
{
    SFraming framing;
    std::size_t at = 0;
    while (stream.size() - at >= kZeltPacketHeadSize) {
        const DWORD size = le::Get32(stream.data() + at + kZeltSizeOffset);
        if (size < kZeltPacketHeadSize || size > kZeltMaxPacketSize) {
            framing.fault = true;
            break;
        }
        if (stream.size() - at < size)
            break;
        ++framing.packets;
        at += size;
    }
    return framing;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The link logs every connection it loses; a campaign loses millions.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    (void)CFuzzLoopback::Listener();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    std::vector<std::span<const std::uint8_t>> writes;
    while (!input.Empty() && writes.size() < kMaxWrites)
        writes.push_back(input.Chunk(kMaxWriteBytes));

    CCheckingView view;
    CZeltClientBridge bridge({[switches] { return (switches & 8) == 0; }, [&view] { view.CancelPendingRequests(); }});
    if ((switches & 4) == 0)
        bridge.SetView(&view);
    CBridgeAdapter adapter(bridge);
    zelt_test::FakeSession session;
    session.loggedIn = (switches & 1) == 0;
    session.locked = (switches & 2) != 0;
    session.bridge = &adapter;
    // The worker is not started: the socket is polled here, on the thread the worker would
    // poll it on, and hands its packets to the worker's dispatch as it does there.
    CZeltClientThread link(&session);

    CTSSocketMap map;
    CZeltClientSocket socket(&map, &link, "127.0.0.1", CFuzzLoopback::Listener().Port());
    CFuzzLoopback client(map);
    if (socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4) == FALSE)
        return 0;
    (void)socket.Connect("127.0.0.1", CFuzzLoopback::Listener().Port());
    if (!client.Accept(socket))
        return 0;

    std::vector<std::uint8_t> stream;
    for (const auto write : writes) {
        stream.insert(stream.end(), write.begin(), write.end());
        client.Deliver(socket, write);
    }
    const SFraming expected = Frame(stream);
    CALVOX_FUZZ_CHECK(socket.TrafficTotal().packetsReceived == expected.packets);
    CALVOX_FUZZ_CHECK((socket.GetState() == CTSSocket::kStateClosed) == expected.fault);

    SZeltClientVersionInfo version;
    ReadZeltClientVersionInfo(bridge.VersionRecord(), version);
    client.HangUp(socket, (switches & 0x10) != 0);
    return 0;
}
