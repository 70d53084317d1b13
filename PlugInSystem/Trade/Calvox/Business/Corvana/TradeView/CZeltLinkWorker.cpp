#include "Business/Corvana/TradeView/CZeltLinkWorker.h"

#include "Business/Corvana/Base/CentralLog.h"
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/MarketLink/CZeltLinkSession.h"

#include <utility>

CZeltLinkWorker::CZeltLinkWorker(IMarketLinkSession& session, std::string endpointName)
    : m_session(std::make_unique<CZeltLinkSession>(session)),
      m_link(std::make_unique<CZeltClientThread>(m_session.get())), m_endpoint(*m_link),
      m_endpointName(std::move(endpointName))
{
}

CZeltLinkWorker::~CZeltLinkWorker()
{
    // The link's worker reads the session: it must have ended before either goes. The owner
    // has waited for the end already; this join is immediate then, and only guards a worker
    // deleted without that wait.
    CloseEndpoint();
    m_link->StopAndWait();
}

bool CZeltLinkWorker::Start()
{
    // The link's own Start returns only once its worker runs, so the view's answer is settled
    // here and not by a look at the state that could come too early.
    if (!m_link->Start())
        return false;
    // Announcements are taken only once the worker can take the address they carry.
    m_listening = m_endpoint.Listen(m_endpointName);
    if (!m_listening)
        qCWarning(lcCentral) << "the market-data client cannot announce itself; the link waits";
    return true;
}

int CZeltLinkWorker::State() const
{
    return m_link->GetState();
}

void CZeltLinkWorker::RequestStop()
{
    // No announcement may reach a link that is ending.
    CloseEndpoint();
    m_link->Stop(3);
}

bool CZeltLinkWorker::HasEnded() const
{
    const int state = m_link->GetState();
    return state == CTSThreadBase::kStateNotStarted || state == CTSThreadBase::kStateEnded;
}

void CZeltLinkWorker::CloseEndpoint()
{
    m_endpoint.Close();
    m_listening = false;
}

void CZeltLinkWorker::SetFundId(DWORD low, DWORD high)
{
    m_link->SetFundId(low, high);
}

void CZeltLinkWorker::QueuePacket(void* packet)
{
    m_link->QueuePacket(ZeltPacket(static_cast<BYTE*>(packet)));
}

bool CZeltLinkWorker::SetAddress(const std::string& host, int port)
{
    return m_link->SetAddress(host, port);
}
