#pragma once

// The parts of the session a login uses, each through its narrow interface: settings and host,
// accounts, channels, logs, sending, and the login's own steps into the session. The session
// hands itself, as an object offering all six.
#include "Business/Corvana/Base/ILoginSession.h"
#include "Business/Corvana/Base/ISessionAccounts.h"
#include "Business/Corvana/Base/ISessionChannels.h"
#include "Business/Corvana/Base/ISessionLogs.h"
#include "Business/Corvana/Base/ISessionSending.h"
#include "Business/Corvana/Base/ISessionSettings.h"

#include <concepts>

struct SLoginSession {
    template <class Session>
    requires(!std::same_as<Session, SLoginSession> && !std::same_as<Session, const SLoginSession>)
        SLoginSession(Session& session)  // NOLINT(google-explicit-constructor): any session is one
        : settings(session), accounts(session), channels(session), logs(session), sending(session), login(session)
    {
    }

    ISessionSettings& settings;
    ISessionAccounts& accounts;
    ISessionChannels& channels;
    ISessionLogs& logs;
    ISessionSending& sending;
    ILoginSession& login;
};
