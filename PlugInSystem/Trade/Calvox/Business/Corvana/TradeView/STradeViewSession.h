#pragma once

// The parts of the session the trading view uses, each through its narrow interface: the host
// and settings, the accounts (the title bar's list and the account switch), the fonts (the
// title bar's), sending (the view's cancels) and the session's windows (business windows,
// answers, forgetting the view). The session hands itself, as an object offering all five.
#include "Business/Corvana/Base/ISessionAccounts.h"
#include "Business/Corvana/Base/ISessionFonts.h"
#include "Business/Corvana/Base/ISessionSending.h"
#include "Business/Corvana/Base/ISessionSettings.h"
#include "Business/Corvana/Base/ISessionWindows.h"

#include <concepts>

struct STradeViewSession {
    template <class Session>
    requires(!std::same_as<Session, STradeViewSession> && !std::same_as<Session, const STradeViewSession>)
        STradeViewSession(Session& session)  // NOLINT(google-explicit-constructor): any session is one
        : settings(session), accounts(session), fonts(session), sending(session), windows(session)
    {
    }

    ISessionSettings& settings;
    ISessionAccounts& accounts;
    ISessionFonts& fonts;
    ISessionSending& sending;
    ISessionWindows& windows;
};
