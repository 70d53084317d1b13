#pragma once

// One order per press: an order window's submit is held from the press until the channel names
// the order it sent (its answer, the counter's refusal, the time-out, a dropped request), so
// that a second press, a second Enter or a press during the submit's own waits sends nothing and
// every outcome is shown before the next order. A press that ends without sending lets go at
// once. The held controls are disabled meanwhile. UI thread.
//
//     const COrderPressHold::CPress press = m_hold.Press();
//     if (!press)
//         return;          // an order of an earlier press is still out
//     ...                  // checks, confirmation: every return lets go
//     press.Sent(id);      // held until the event of id
//
//     // in the window's "WM_KYVERN_EVENT" handler, after the answer was taken:
//     m_hold.TakeEvent(record->requestId);
//
// A press that sends several orders (a batch) follows them itself: press.SentMany() holds the
// submit until the window calls Release() once the last of them has its outcome.
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

class COrderPressHold {
public:
    explicit COrderPressHold(std::initializer_list<QWidget*> controls = {});

    // The controls disabled while an order is held (the submit button, a second order button).
    void SetControls(std::initializer_list<QWidget*> controls);

    class CPress {
    public:
        CPress(CPress&& other) noexcept;
        CPress& operator=(CPress&&) = delete;
        ~CPress();
        // False when the press was refused: an earlier order is still held.
        explicit operator bool() const { return !m_state.expired(); }
        // The order went out under id: held until an event names it (0: nothing went out).
        void Sent(unsigned id) const;
        // Several orders went out, which the window follows itself: held until Release().
        void SentMany() const;

    private:
        friend class COrderPressHold;
        struct SState;
        explicit CPress(const std::shared_ptr<SState>& state);
        std::weak_ptr<SState> m_state;
    };

    // A press of the submit; refused while an order or another press is held.
    [[nodiscard]] CPress Press();
    // An event of the channel for requestId: lets go when it names the held order.
    void TakeEvent(unsigned requestId);
    // Lets go whatever is held (the window cleared its form or closed).
    void Release();
    [[nodiscard]] bool Held() const;
    [[nodiscard]] unsigned HeldId() const;

private:
    std::shared_ptr<CPress::SState> m_state;
};
