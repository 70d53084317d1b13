#pragma once

// The market-data client's announcement of where it listens: a text holding "IP:" and, after
// it, "PORT:" ("BROKERID:" may come before "IP:"), e.g. "BROKERID:10;IP:127.0.0.1;PORT:31005".
// It reaches the program through the local endpoint, so only a process of the same user can
// send it.
#include "Platform/LocalMessage.h"

#include <optional>
#include <string>
#include <string_view>

class CZeltClientThread;

struct SZeltAddress {
    std::string host;
    int port = 0;
    bool operator==(const SZeltAddress&) const = default;
};

// The host runs from after "IP:" to one character before "PORT:", the port is the decimal
// number after "PORT:"; a broker part, when there is one, must be "10". Nothing otherwise.
[[nodiscard]] std::optional<SZeltAddress> ParseZeltAnnouncement(std::string_view text);

// The local message that carries an announcement: WM_COPYDATA with the text as its data.
// True when the link took the address (the link itself refuses one that is not loopback).
bool ApplyZeltAnnouncement(const plat::LocalMessage& message, CZeltClientThread& link);
