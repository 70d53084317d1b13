#pragma once

// The answers to the central object's own requests (the server time, the public file), picked
// out of everything that reaches the trading view: the view offers every record here first and
// stops when it is consumed. UI thread only.
#include "Platform/Win32Types.h"

#include <functional>

class CPostLoginDownloads;
class CPublicFileDownload;
class CServerClock;
class IMainApp;
struct TradeEventRecord;

class COwnAnswers {
public:
    COwnAnswers(CServerClock& clock, CPublicFileDownload& publicFile, CPostLoginDownloads& downloads,
                std::function<IMainApp*()> host);

    // TRUE when the record was consumed:
    // - a drop (130) of the server-time request;
    // - a code-table answer (503) to an own request;
    // - an error answer (2009) to an own request: its text is shown over the host's main window
    //   and the request's wait ends at once.
    // A server-time answer (601) sets the server clock, and a public file (2016) is taken, but
    // both stay unconsumed. Everything else, and everything without a host, is not ours.
    BOOL OnKyvernEvent(const TradeEventRecord* record);
    [[nodiscard]] BOOL IsOwnRequest(unsigned requestId) const;

private:
    CServerClock& m_clock;
    CPublicFileDownload& m_publicFile;
    CPostLoginDownloads& m_downloads;
    std::function<IMainApp*()> m_host;
};
