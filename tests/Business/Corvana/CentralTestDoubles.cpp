/*
 * Gives the tests of the central object a controlled surrounding: windows and a host that record
 * what reaches them, builders for the bytes a server would send, and a real peer on loopback.
 * Events travel as a record pointer in a window message, first to the central object and then, if
 * it declines them, into the view's own list. Where the peer's code can write an answer body it is
 * used, so such bodies have the peer's layout. CentralWithHost prepares the folders and the host
 * before it initialises the object, and attaches the view afterwards.
 */
#include "Business/Corvana/CentralTestDoubles.h"

#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Folders.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerDeployment.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <unistd.h>

#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace central_test {

CStandInTradeView::CStandInTradeView()
{
    (void)m_window.CreateMessageWindow();
    m_window.OnMessage(CCorvanaObject::kAccountsChangedMessage, [this](WPARAM, LPARAM) -> LRESULT {
        ++accountsChanged;
        return 0;
    });
    // The record belongs to the sender and is valid only during the call, so only its function
    // code is kept. Without a central object every record counts as not taken.
    m_window.OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
        if (central == nullptr || !central->OnKyvernEvent(record))
            relayed.push_back(record->functionCode);
        return 0;
    });
}

CStandInTradeView::~CStandInTradeView()
{
    m_window.DestroyWindow();
}

// Takes over the packet: its bytes are copied before it is freed, so it must come from malloc and
// must not be touched by the caller afterwards. The 32-bit size at offset 4 covers the whole
// packet, header included.
BOOL CStandInTradeView::SendToZeltClient(void* packet)
{
    const auto* bytes = static_cast<const BYTE*>(packet);
    zeltPackets.emplace_back(bytes, bytes + le::Get32(bytes + 4));
    std::free(packet);
    return TRUE;
}

CStandInProgress::CStandInProgress()
{
    (void)m_window.CreateMessageWindow();
}

CStandInProgress::~CStandInProgress()
{
    m_window.DestroyWindow();
}

void CStandInProgress::SetStatusText(const std::string& text)
{
    // Kept before the callback runs, so a callback that looks at texts already finds this one at
    // the end.
    texts.push_back(text);
    if (onText)
        onText(text);
}

BOOL CFakeHost::GetPath(int kind, char* buf, int size)
{
    // Needs room for the closing zero as well: a folder of 3 characters is refused with size 3 and
    // copied with size 4. A refusal leaves buf untouched.
    if (kind != 2 || settingsDir.empty() || size <= static_cast<int>(settingsDir.size()))
        return FALSE;
    std::memcpy(buf, settingsDir.c_str(), settingsDir.size() + 1);
    return TRUE;
}

// Builds a request that holds only the market word, cut to four bytes and padded with zeros, and
// lets the peer's own code answer it from the given table.
std::vector<BYTE> CodeTableAnswerBody(const std::string& market, const std::vector<SCodeRow>& rows,
                                      std::uint32_t version)
{
    peers::trading::Bytes request(peers::trading::kCodeRequestBytes, 0);
    std::memcpy(request.data(), market.data(), std::min<std::size_t>(market.size(), 4));
    peers::trading::SPeerCodeTable table;
    table.version = version;
    for (const SCodeRow& row : rows)
        table.codes.push_back({row.code, row.value, row.suffix});
    const peers::trading::Bytes answer = peers::trading::CodeTableAnswer(request, &table);
    return {answer.begin(), answer.end()};
}

// Unlike GetPath, this cuts a long folder instead of refusing it: "/tmp/app/" with max 5 gives
// "/tmp" and the closing zero. A max of zero or less writes nothing.
void CFakeHost::GetAppDir(char* buf, int max)
{
    if (max <= 0)
        return;
    const std::size_t n = std::min(appDir.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buf, appDir.data(), n);
    buf[n] = '\0';
}

BOOL CFakeHost::FindPluginInterface(int id, void** out)
{
    if (id != InterfaceId::kTrade2ZeltClientManager2Alt || stockBridge == nullptr)
        return FALSE;
    *out = stockBridge;
    return TRUE;
}

SKyvernAccountRecord AnswerRecord(const std::string& market, const std::string& secuid, std::int64_t fundAccount,
                                  std::int64_t customerId, const std::string& branch, const std::string& cert)
{
    SKyvernAccountRecord r;
    r.marketCode = market;
    r.shareholderAccount = secuid;
    r.shareholderName = "测试客户";
    r.fundAccount = fundAccount;
    r.customerId = customerId;
    r.customerName = "测试客户";
    r.branchCode = branch;
    r.customerCert = cert;
    return r;
}

// Writes the records back to back without a header, so record i starts at i × kAccountRecordSize;
// the count has to be handed over separately.
std::vector<char> AnswerBytes(const std::vector<SKyvernAccountRecord>& records)
{
    std::vector<char> bytes(records.size() * kAccountRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        WriteAccountRecord(records[i],
                           std::span<BYTE, kAccountRecordSize>(
                               reinterpret_cast<BYTE*>(bytes.data()) + i * kAccountRecordSize, kAccountRecordSize));
    return bytes;
}

std::string BuiltFile(const std::string& nameInBin)
{
    char self[4096] = {};
    // readlink writes no closing zero, so the returned length n marks the end of the path.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    // The normal form is worked out on the text alone: <build>/tests/../bin/Kyvern.so becomes
    // <build>/bin/Kyvern.so. Whether the file exists is left for the caller to check.
    const auto path =
        std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path() / "../bin" / nameInBin;
    return path.lexically_normal().string();
}

void DeliverEvent(HWND window, int event, unsigned requestId, WORD functionCode, const std::vector<BYTE>& data)
{
    DeliverEventTo(window, window, event, requestId, functionCode, data);
}

// The record lives on this stack and points into the caller's data. That holds because the message
// is sent and not posted: the receiver is finished before this returns, and must copy whatever it
// wants to keep. An empty body goes out as a null pointer with length 0.
void DeliverEventTo(HWND receiver, HWND named, int event, unsigned requestId, WORD functionCode,
                    const std::vector<BYTE>& data)
{
    TradeEventRecord record;
    record.event = event;
    record.requestId = requestId;
    record.window = named;
    record.functionCode = functionCode;
    record.data = data.empty() ? nullptr : data.data();
    record.dataLength = static_cast<std::int32_t>(data.size());
    (void)plat::SendMessage(receiver, WM_KYVERN_EVENT, reinterpret_cast<WPARAM>(&record), 0);
}

std::vector<BYTE> TwoIntegers(std::int32_t first, std::int32_t second)
{
    std::vector<BYTE> body(8, 0);
    le::Put32(body.data(), static_cast<DWORD>(first));
    le::Put32(body.data() + 4, static_cast<DWORD>(second));
    return body;
}

std::vector<BYTE> TextAnswerBody(const std::string& utf8)
{
    const peers::trading::Bytes body = peers::trading::TextAnswer(plat::Utf8ToGbk(utf8));
    return {body.begin(), body.end()};
}

std::vector<BYTE> ErrorAnswerBody(std::uint32_t number, const std::string& utf8)
{
    const std::string gbk = plat::Utf8ToGbk(utf8);
    // The extra byte stays zero and ends the text; the first four bytes stay zero too. A text of 3
    // ASCII characters gives a body of 12 bytes.
    std::vector<BYTE> body(8 + gbk.size() + 1, 0);
    le::Put32(body.data() + 4, number);
    std::memcpy(body.data() + 8, gbk.data(), gbk.size());
    return body;
}

void WhenDownloadsWaitFor(CCorvanaObject& central, CStandInProgress& progress, const std::string& name,
                          std::function<void()> action, int triesLeft)
{
    // Each look is a new single shot that copies name and action but refers to central and
    // progress, so both must live until the action has run or the tries are used up. An item at
    // the head that is already done does not count as waiting.
    QTimer::singleShot(1, [=, &central, &progress] {
        const CDownloadList& list = central.Downloads().List();
        if (!list.Empty() && list.Head().name == name && !list.Head().done) {
            action();
        } else if (triesLeft == 0) {
            ADD_FAILURE() << "the downloads never waited for " << name;
            progress.cancel = true;
        } else {
            WhenDownloadsWaitFor(central, progress, name, action, triesLeft - 1);
        }
    });
}

// A failed assertion leaves SetUp early, and TearDown still runs then; object may be null at that
// point. The settings file and the channel library must be in the program folder before
// Initialize, which is given a host that points there.
void CentralWithHost::SetUp()
{
    std::filesystem::create_directories(Program() + "Settings");
    std::filesystem::create_directories(temp.File("app/"));
    std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini",
                               Program() + "Settings/Deployment.ini");
    const std::string library = BuiltFile("Kyvern.so");
    ASSERT_TRUE(std::filesystem::exists(library)) << library;
    std::filesystem::create_symlink(library, Program() + "Kyvern.so");
    plat::SetProgramFolder(Program());
    plat::SetUserFolders(temp.File("config/"), temp.File("data/"), temp.File("run/"));
    host.appDir = temp.File("app/");
    host.settingsDir = Program() + "Settings/";
    // The address of a plain int is enough for FindPluginInterface to find a bridge; there is no
    // interface behind it.
    host.stockBridge = &m_bridgeStandIn;
    object = new CCorvanaObject(settings);
    ASSERT_TRUE(object->Initialize(&host));
    view.central = object;
    object->SetTradeView(&view);
}

void CentralWithHost::TearDown()
{
    if (object != nullptr)
        object->Uninitialize();
    // Detached only after Uninitialize, so events sent while the object shuts down can still be
    // offered to it. The folders set below are shared by the whole process and would otherwise
    // carry over into the next test.
    view.central = nullptr;
    plat::SetProgramFolder("");
    plat::SetUserFolders("", "", "");
}

// Needs at least one record, since the account text is taken from the first. The text is set
// beforehand because the adopted account gets its name from the login parameters.
void CentralWithHost::AdoptLogin(IKyvernHelper& channel, const std::vector<SKyvernAccountRecord>& records)
{
    object->LoginParam().SetAccount(std::to_string(records.front().fundAccount));
    const std::vector<char> bytes = AnswerBytes(records);
    ASSERT_TRUE(object->AdoptLoggedInChannel(&channel, bytes.data(), static_cast<int>(records.size())));
}

IKyvernHelper* LogInToPeer(CCorvanaObject& central, std::uint16_t port, HWND eventWindow, const std::string& account)
{
    IKyvernHelper* channel = central.CreateChannel();
    if (channel == nullptr)
        return nullptr;
    channel->SetServer("127.0.0.1", port, nullptr);
    const BYTE digest[16] = {};
    channel->SetLoginInfo("Z", "", account.c_str(), "123456", 0, "", "", digest, eventWindow);
    // From here the session holds the channel, so the early return below need not release it.
    central.Channels().SetPending(channel);
    char* records = nullptr;
    int count = 0;
    // Only the lowest bit of Connect's result is tested, and Login is not tried when it is clear.
    if ((channel->Connect() & 1) == 0 || channel->Login(&records, &count) != 1)
        return nullptr;
    central.LoginParam().SetLoginKind("Z");
    central.LoginParam().SetAccount(account);
    central.LoginParam().SetPassword("123456");
    const auto adopted = central.AdoptLoggedInChannel(channel, records, count);
    // The records belong to the channel and are given back only after adoption has read them,
    // whether or not it succeeded.
    channel->FreeBuffer(records);
    central.EndAdoptedLogin();
    return adopted ? channel : nullptr;
}

std::unique_ptr<peers::trading::CTradingServerPeer>
StartDemoPeer(const std::string& programFolder, const std::map<std::uint16_t, std::vector<BYTE>>& rawBodies,
              const std::string& morePolicies, std::optional<std::pair<std::int32_t, std::int32_t>> day,
              const std::string& fundSerialFile, const std::string& orderSerialFile)
{
    peers::trading::STradingServerPeerOptions options;
    options.fundSerialFile = fundSerialFile;
    options.orderSerialFile = orderSerialFile;
    std::string error;
    if (!peers::trading::LoadPeerDeployment(programFolder + "Settings/Deployment.ini", options, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto fixtures =
        peers::trading::LoadPeerFixtures(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo", error);
    if (!fixtures) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    // Replaces the fixtures as a whole, so the clock, the added policies and the raw bodies must
    // be set after it. A raw body takes the place of one the fixtures have for the same code.
    options.fixtures = std::move(*fixtures);
    options.fixtures.serverTime = day;
    options.fixtures.policyBook += morePolicies;
    for (const auto& [code, body] : rawBodies)
        options.fixtures.rawBodies[code] = peers::trading::Bytes(body.begin(), body.end());
    auto peer = std::make_unique<peers::trading::CTradingServerPeer>(options);
    if (!peer->Start(error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    // The peer's activity wakes a test that waits for a condition, so that it looks again.
    peer->SetObserver([] { plat::WakeWaiters(); });
    return peer;
}

}  // namespace central_test
