#pragma once

// The host extension interface (query id 416) that IMainApp::CallExtension forwards to. No
// deliverable of this system answers it; only the places the host calls are fixed: operation
// 1 of the interface, and operation 19 of the object a call with a rectangle answers.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

#include <cstdint>

class IHostExtension : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    virtual void* Call(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3, std::intptr_t a4, std::intptr_t a5) = 0;

protected:
    ~IHostExtension() = default;
};

class IHostExtensionObject : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    virtual void Reserved01() = 0;
    virtual void Reserved02() = 0;
    virtual void Reserved03() = 0;
    virtual void Reserved04() = 0;
    virtual void Reserved05() = 0;
    virtual void Reserved06() = 0;
    virtual void Reserved07() = 0;
    virtual void Reserved08() = 0;
    virtual void Reserved09() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    virtual void Reserved14() = 0;
    virtual void Reserved15() = 0;
    virtual void Reserved16() = 0;
    virtual void Reserved17() = 0;
    virtual void Reserved18() = 0;
    virtual void SetRect(const RECT* rect) = 0;  // 19

protected:
    ~IHostExtensionObject() = default;
};

// The parameter block handed to the extension: 13 32-bit integers, zero but for the fields
// each forwarder sets.
inline constexpr int kExtensionBlockSize = 13;
