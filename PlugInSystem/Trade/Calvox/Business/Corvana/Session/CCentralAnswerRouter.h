#pragma once

// The one router of the answers to the session's own requests: the server time, the public
// file, the dictionaries, the rights, the system status and the code tables. Every one of them
// names the session's reply window, whose "WM_KYVERN_EVENT" handler hands each record here, so
// the session hears its answers with or without a trading view. The trading view offers its
// own records here first too: of those a code table is read (the server's table is the
// server's table, whoever asked for it) but never consumed, so that the view hands it on to the
// business window that asked. UI thread only.
#include "Platform/Win32Types.h"

#include <functional>

class CPostLoginDownloads;
class CPublicFileDownload;
class CServerClock;
class IMainApp;
struct TradeEventRecord;

class CCentralAnswerRouter {
public:
    // ownWindow: the session's reply window (null while it has none).
    CCentralAnswerRouter(CServerClock& clock, CPublicFileDownload& publicFile, CPostLoginDownloads& downloads,
                         std::function<IMainApp*()> host, std::function<HWND()> ownWindow);

    // TRUE when the record was consumed. Of the records addressed to the session's window:
    // - a drop (130) of the server-time request;
    // - an error answer (2009) to a request the session knows: its text is shown over the
    //   login dialog while the downloads' dialog is there, else over the host's main window,
    //   and a server-time or public-file wait or the download item ends at once;
    // - a code-table answer (503);
    // - a text answer (2015) to a pending dictionary, rights or system-status request.
    // A server-time answer (601) sets the server clock and a public file (2016) is taken, both
    // unconsumed. The server-time and public-file requests are the session's only with a host.
    // Every record addressed to another window is left unconsumed.
    BOOL Route(const TradeEventRecord* record);
    // The server-time and the public-file request.
    [[nodiscard]] BOOL IsOwnRequest(unsigned requestId) const;

private:
    BOOL RouteOwn(const TradeEventRecord& record);
    BOOL RouteTextAnswer(const TradeEventRecord& record);
    [[nodiscard]] bool IsKnown(unsigned requestId) const;

    CServerClock& m_clock;
    CPublicFileDownload& m_publicFile;
    CPostLoginDownloads& m_downloads;
    std::function<IMainApp*()> m_host;
    std::function<HWND()> m_ownWindow;
};
