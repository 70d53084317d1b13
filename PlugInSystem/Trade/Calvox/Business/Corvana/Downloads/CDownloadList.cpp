#include "Business/Corvana/Downloads/CDownloadList.h"

#include "Platform/GbkCodec.h"

#include <algorithm>

void CDownloadList::Add(unsigned requestId, const std::string& name)
{
    m_entries.push_back({requestId, plat::GbkToUtf8(plat::Utf8ToGbkCut(name, kMaxNameBytes)), false});
}

void CDownloadList::MarkDone(unsigned requestId)
{
    // Id 0 belongs to entries whose send failed or that are done already: nothing answers it.
    if (requestId == 0)
        return;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const SReqInfo& entry) { return entry.requestId == requestId; });
    if (it == m_entries.end())
        return;
    it->done = true;
    it->requestId = 0;
}
