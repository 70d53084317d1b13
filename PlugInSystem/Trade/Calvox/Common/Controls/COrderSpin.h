#pragma once

// The up and down arrows beside an order field: each press tells the owner +1 or -1; what a
// step means (a price unit, a lot) is the owner's. UI thread.
#include <QWidget>

#include <functional>

class COrderSpin final : public QWidget {
public:
    explicit COrderSpin(QWidget* parent = nullptr);

    void SetStepHandler(std::function<void(int direction)> handler) { m_handler = std::move(handler); }
    // What a press of either arrow does, for the keys and the tests.
    void Step(int direction);

private:
    std::function<void(int)> m_handler;
};
