#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyViewWorker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Common/Messages/ConditionalOrderMessages.h"

namespace {

// A text waits in the worker's list; the message only says one is there.
constexpr int kErrorTextQueued = 1;

}  // namespace

CPolicyViewWorker::CPolicyViewWorker(SParts parts) : m_parts(std::move(parts))
{
    m_messages.SetEventSink(this);
}

CPolicyViewWorker::~CPolicyViewWorker()
{
    Stop();
    m_messages.SetEventSink(nullptr);
}

bool CPolicyViewWorker::Start(int job)
{
    if (Busy() || m_parts.server == nullptr || m_parts.store == nullptr)
        return false;
    // The snapshot is taken here, on the UI thread: answers that arrive while the job runs
    // change the server client's maps, never what the job reads.
    if (job == kRebuildFromList) {
        m_list = TakeServerListSnapshot(*m_parts.server);
        m_history.clear();
    } else if (job == kParseHistory) {
        const std::span<const BYTE> data = m_parts.server->HistoryData();
        if (data.empty())
            return false;
        m_history.assign(data.begin(), data.end());
        m_list = {};
    } else {
        return false;
    }
    // What the previous job built reaches the store before this one starts adding to the queue.
    TakeBuilt();
    m_accounts = m_parts.store->ShareholderAccounts();
    m_maker = CWorkerPolicyMaker(m_parts.server->GetDefaultValue());
    m_job = job;
    return m_thread.Start(this);
}

void CPolicyViewWorker::Stop()
{
    m_thread.RequestStop();
    m_thread.WaitUntilIdle();
    TakeBuilt();
}

SJobReport CPolicyViewWorker::Report()
{
    SJobReport report;
    report.built = [this](SBuiltGroup built) {
        const std::lock_guard lock(m_lock);
        m_built.push_back(std::move(built));
    };
    report.refresh = [this] { m_messages.PostSafeMessage(static_cast<int>(WM_NOTIFY_CHILDWND_REFRESHDATA_MSG), 0, 0); };
    report.error = [this](const std::string& text) {
        {
            const std::lock_guard lock(m_lock);
            m_errors.push_back(text);
        }
        m_messages.PostSafeMessage(static_cast<int>(WM_NOTIFY_CHILDWND_REFRESHDATA_MSG), kErrorTextQueued, 0);
    };
    return report;
}

bool CPolicyViewWorker::Execute(const std::atomic<bool>* stopFlag)
{
    const SJobReport report = Report();
    if (m_job == kRebuildFromList)
        RebuildGroupsFromServerList(m_list, m_accounts, PolicyPartsOf(m_maker), *stopFlag, report);
    else if (m_job == kParseHistory)
        (void)ParseHistoryGroups(m_history, HistoryPartsOf(m_maker), *stopFlag, report);
    return true;
}

void CPolicyViewWorker::TakeBuilt()
{
    std::vector<SBuiltGroup> built;
    {
        const std::lock_guard lock(m_lock);
        built.swap(m_built);
    }
    if (built.empty() || m_parts.store == nullptr)
        return;
    TakeBuiltGroups(*m_parts.store, built, m_parts.server, m_parts.showError);
}

int CPolicyViewWorker::OnSafeMessage(int teardown, int message, int wParam, int)
{
    if (teardown != 0 || message != static_cast<int>(WM_NOTIFY_CHILDWND_REFRESHDATA_MSG))
        return 0;
    if (wParam != kErrorTextQueued) {
        // The groups and the refresh that follows them save the store once.
        if (m_parts.store != nullptr) {
            const CPolicyGroupManager::CHeldSaves once(*m_parts.store);
            TakeBuilt();
            if (m_parts.refresh)
                m_parts.refresh();
        } else if (m_parts.refresh) {
            m_parts.refresh();
        }
        return 1;
    }
    std::string text;
    {
        const std::lock_guard lock(m_lock);
        if (m_errors.empty())
            return 1;
        text = std::move(m_errors.front());
        m_errors.pop_front();
    }
    if (m_parts.showError)
        m_parts.showError(text);
    return 1;
}
