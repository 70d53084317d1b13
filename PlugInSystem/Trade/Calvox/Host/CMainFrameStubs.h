#pragma once

// The fixed positions of IMainFrame: operations without effect that only keep their places,
// arguments and results. The working operations (the window, the title) are left to the frame.
#include "Common/Interfaces/IMainFrame.h"

#include <cstdint>

class CMainFrameStubs : public IMainFrame {
public:
    int Reserved01(std::intptr_t, std::intptr_t) final { return 0; }
    void Reserved02() final {}
    int Reserved05() final { return 0; }
    void Reserved06(std::intptr_t) final {}
    int Reserved07(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                   std::intptr_t) final
    {
        return 0;
    }
    void Reserved08(std::intptr_t, std::intptr_t, std::intptr_t) final {}
    void Reserved09(std::intptr_t) final {}
    int Reserved10() final { return 0; }
    void Reserved11(std::intptr_t, std::intptr_t) final {}
    void Reserved12() final {}
    void Reserved13(std::intptr_t) final {}
    void Reserved14(std::intptr_t) final {}
    void Reserved15(std::intptr_t) final {}

protected:
    ~CMainFrameStubs() = default;
};
