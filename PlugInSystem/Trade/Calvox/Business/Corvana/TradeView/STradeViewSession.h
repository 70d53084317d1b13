#pragma once

// The parts of the session the trading view uses, each through its narrow interface: the host
// and settings, the accounts (the title bar's list and the account switch), the fonts (the
// title bar's), sending (the view's cancels), the session's windows (business windows,
// answers, forgetting the view) and what the screen's events ask of the session (logins,
// notices). The session hands itself, as an object offering all six.
#include "Business/Corvana/Base/ISessionAccounts.h"
#include "Business/Corvana/Base/ISessionFonts.h"
#include "Business/Corvana/Base/ISessionScreen.h"
#include "Business/Corvana/Base/ISessionSending.h"
#include "Business/Corvana/Base/ISessionSettings.h"
#include "Business/Corvana/Base/ISessionWindows.h"

#include <concepts>

struct STradeViewSession {
    template <class Session>
    requires(!std::same_as<Session, STradeViewSession> && !std::same_as<Session, const STradeViewSession>)
        STradeViewSession(Session& session)  // NOLINT(google-explicit-constructor): any session is one
        : settings(session), accounts(session), fonts(session), sending(session), windows(session), screen(session)
    {
    }

    ISessionSettings& settings;
    ISessionAccounts& accounts;
    ISessionFonts& fonts;
    ISessionSending& sending;
    ISessionWindows& windows;
    ISessionScreen& screen;
};
