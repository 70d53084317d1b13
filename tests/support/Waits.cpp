#include "support/Waits.h"

#include "Platform/Wait.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <thread>

bool WaitUntil(const std::function<bool()>& condition, int capMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PumpUntilOrCap(const std::function<bool()>& condition, int capMs)
{
    // The cap is a Qt timer, not the platform's clock: tests that install a fake clock still
    // end a wait that never comes true.
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&expired] { expired = true; });
    cap.start(capMs);
    (void)plat::PumpUntil([&] { return expired || condition(); }, plat::kWaitForever);
    return condition();
}
