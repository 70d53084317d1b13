#pragma once

// The stock plug-in's bridge from the market-data client to its conditional-order view
// (query ids 5634 and 5637, one pointer for both). The central plug-in's market-data link
// calls it from its own thread as packets arrive, with the 64-bit fund account id it last gave
// the link as two 32-bit halves and a 512-byte zeroed reply buffer that is left untouched.
// Called by position:
//   0 QueryInterface, 1 PostClientPacket, 2 PostValueNotice, 3 SendVersionInfoToCalvox,
//   4 GetCalvoxFundId, 5 PostQueryNotice, 6 PostCommandPacket, 7 PostClientPacket2,
//   8 Reserved8, 9 Reserved9.
#include "Common/Interfaces/IGeneric.h"

#include <cstdint>

class ITrade2ZeltClientManager : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    // Packet kind 8040: 0 for a null packet or when the conditional-order window cannot be
    // ensured, else 1; queued only when its u32 at byte 32 is non-zero.
    virtual int PostClientPacket(std::uint32_t idLow, std::uint32_t idHigh, const void* packet, void* reply) = 0;
    // Kind 8050 with the value the link received: queues a new 8050 packet carrying it.
    virtual int PostValueNotice(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t ignored, std::uint32_t value,
                                void* reply) = 0;
    // Kind 8030: keeps a copy of the client's 126-byte version record; 0 for null, else 1.
    virtual int SendVersionInfoToCalvox(const void* versionRecord, void* reply) = 0;
    // Answers 1.
    virtual int GetCalvoxFundId(std::intptr_t, std::intptr_t) = 0;
    // Kind 8130: queues a new empty 8130 packet.
    virtual int PostQueryNotice(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t ignored, void* reply) = 0;
    // Kinds 8200, 8201, 8202.
    virtual int PostCommandPacket(std::uint32_t idLow, std::uint32_t idHigh, std::intptr_t ignored, const void* packet,
                                  void* reply) = 0;

protected:
    ~ITrade2ZeltClientManager() = default;
};

class ITrade2ZeltClientManager2 : public ITrade2ZeltClientManager {
public:
    // Kind 8150: as PostClientPacket.
    virtual int PostClientPacket2(std::uint32_t idLow, std::uint32_t idHigh, const void* packet, void* reply) = 0;
    // Answers 1.
    virtual int Reserved8(std::intptr_t, std::intptr_t) = 0;
    // Does nothing.
    virtual void Reserved9(std::intptr_t) = 0;

protected:
    ~ITrade2ZeltClientManager2() = default;
};
