/*
 * Queues the market-data client's request packets, works them off one at a time through the
 * request handler, and shows that handler's questions and notices over the view. Post only adds to
 * the queue; the processor hands each item to Work, which passes it to the handler that Start
 * builds. Until Start there is no handler, and after Shut the cleared m_open flag makes both Post
 * and Work do nothing. The flag is never set again, so a shut object cannot be reopened.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CViewClientRequests.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/Shared/ZeltClientPackets.h"
#include "Common/Records/ZeltTextPacket.h"

namespace {

// The client as it last announced itself to the bridge: its name, and its release as the
// record's product id (yyyymmdd).
SClientIdentity AnnouncedClient()
{
    const IPentrixServices* object = PentrixObject();
    if (object == nullptr)
        return {};
    SZeltClientVersionInfo info;
    ReadZeltClientVersionInfo(object->GetZeltClientVersionRecord(), info);
    return {info.clientName, static_cast<std::uint32_t>(info.productId)};
}

}  // namespace

// The callback captures this. m_processor is declared after m_handler, so it is destroyed before
// the handler that its callback uses.
CViewClientRequests::CViewClientRequests(CWnd* view)
    : m_view(view), m_processor([this](const SQORBRequestItem& item) { Work(item); }, false)
{
}

CViewClientRequests::~CViewClientRequests()
{
    Shut();
}

void CViewClientRequests::Post(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet)
{
    if (packet.data() == nullptr || !m_open.load())
        return;
    (void)m_processor.Queue().Post(idLow, idHigh, packet);
}

void CViewClientRequests::Start(SViewParts parts)
{
    // A second Start is ignored because the first handler stays. Without a data manager nothing is
    // built or started, so the call can be repeated later.
    CRichesDataManagerEx* data = PolicyDataManager();
    if (m_handler != nullptr || data == nullptr)
        return;
    CClientRequestHandler::SDependencies deps;
    deps.manager = PentrixManager();
    deps.ui = this;
    // Handed over as a function, so the client's name and release are read when the handler asks,
    // not frozen at the start.
    deps.client = AnnouncedClient;
    deps.fundAccount = std::move(parts.fundAccount);
    deps.data = AccountDataAccessOf(*data, CRichesManagerSetting::Process(), CPolicyClock::Process());
    deps.transfer = PolicyTransferManager();
    deps.store = &CPolicyGroupManager::GetInstance();
    deps.runOneKeyDialog = std::move(parts.runOneKeyDialog);
    deps.importSignals = std::move(parts.importSignals);
    deps.importGroups = std::move(parts.importGroups);
    m_handler = std::make_unique<CClientRequestHandler>(std::move(deps));
    m_processor.Start();
}

void CViewClientRequests::CancelPendingRequests()
{
    if (m_handler != nullptr)
        m_handler->CancelPendingRequests(m_processor.Queue());
    else
        m_processor.Queue().Clear();  // nothing of ours is open before the start
}

void CViewClientRequests::Shut()
{
    // The flag falls before the queue is cleared, so later posts cannot refill it. A Post that had
    // already passed its check may still add an item, which Work then ignores.
    m_open.store(false);
    m_processor.Queue().Clear();
}

void CViewClientRequests::Work(const SQORBRequestItem& item)
{
    // A request outlives neither the plug-in object nor a view that is going.
    if (m_handler == nullptr || !m_open.load() || PentrixObject() == nullptr)
        return;
    m_handler->HandleClientRequest(item);
}

int CViewClientRequests::ShowRequestMessage(int mode, const std::string& text, const std::string& title)
{
    CDlgQORBRequestMsg dialog(m_view);
    dialog.SetMessage(mode, text, title);
    return static_cast<int>(dialog.DoModal());
}

void CViewClientRequests::NotifyClientText(const std::string& text)
{
    if (!text.empty())
        (void)SendClientPacket(PentrixManager(), BuildZeltTextPacket(text));
}

void CViewClientRequests::CloseRequestMessage()
{
    CDlgQORBRequestMsg::CloseOpen();
}
