#pragma once

// The parts of the session behind the manager's positions: the narrow interfaces of the
// session it reads, and the parts that answer most positions themselves.
#include "Business/Corvana/Base/IManagerSession.h"
#include "Business/Corvana/Base/ISessionAccounts.h"
#include "Business/Corvana/Base/ISessionFonts.h"
#include "Business/Corvana/Base/ISessionSettings.h"

class CBusinessWndRegistry;
class CListColumnConfig;
class CLoginSequence;
class CManagerDialogs;
class CManagerLookups;
class CPostLoginDownloads;
class CRequestSender;
class CServerClock;

struct SManagerParts {
    ISessionSettings& settings;
    ISessionAccounts& accounts;
    ISessionFonts& fonts;
    IManagerSession& session;
    CRequestSender& requests;
    CServerClock& clock;
    CManagerLookups& lookups;
    CListColumnConfig& columns;
    CManagerDialogs& dialogs;
    CPostLoginDownloads& downloads;
    CBusinessWndRegistry& businessWnds;
    CLoginSequence& login;
};
