#include "Common/Controls/COrderPressHold.h"

struct COrderPressHold::CPress::SState {
    bool pressed = false;  // a press is running its checks and waits
    unsigned heldId = 0;   // an order went out and waits for its event
    bool many = false;     // several orders went out: the window lets go when they are done
    unsigned early = 0;    // an event that came while the press ran (a peer that answers at once)
    std::vector<QPointer<QWidget>> controls;

    void Enable(bool enable)
    {
        for (const QPointer<QWidget>& control : controls)
            if (control)
                control->setEnabled(enable);
    }
    void LetGo()
    {
        pressed = false;
        heldId = 0;
        many = false;
        early = 0;
        Enable(true);
    }
};

COrderPressHold::COrderPressHold(std::initializer_list<QWidget*> controls) : m_state(std::make_shared<CPress::SState>())
{
    SetControls(controls);
}

void COrderPressHold::SetControls(std::initializer_list<QWidget*> controls)
{
    m_state->controls.assign(controls.begin(), controls.end());
}

COrderPressHold::CPress::CPress(const std::shared_ptr<SState>& state) : m_state(state) {}

COrderPressHold::CPress::CPress(CPress&& other) noexcept : m_state(std::move(other.m_state))
{
    other.m_state.reset();
}

COrderPressHold::CPress::~CPress()
{
    // A press that sent nothing lets go; the window may have gone meanwhile.
    if (const std::shared_ptr<SState> state = m_state.lock();
        state && state->pressed && state->heldId == 0 && !state->many)
        state->LetGo();
}

void COrderPressHold::CPress::Sent(unsigned id) const
{
    const std::shared_ptr<SState> state = m_state.lock();
    if (!state)
        return;
    state->heldId = id;
    if (id == 0 || id == state->early)
        state->LetGo();
}

void COrderPressHold::CPress::SentMany() const
{
    if (const std::shared_ptr<SState> state = m_state.lock())
        state->many = true;
}

COrderPressHold::CPress COrderPressHold::Press()
{
    if (m_state->pressed || m_state->heldId != 0 || m_state->many)
        return CPress(nullptr);
    m_state->pressed = true;
    m_state->Enable(false);
    return CPress(m_state);
}

void COrderPressHold::TakeEvent(unsigned requestId)
{
    if (m_state->heldId != 0 && requestId == m_state->heldId)
        m_state->LetGo();
    else if (m_state->pressed && m_state->heldId == 0 && !m_state->many)
        m_state->early = requestId;
}

void COrderPressHold::Release()
{
    m_state->LetGo();
}

bool COrderPressHold::Held() const
{
    return m_state->pressed || m_state->heldId != 0 || m_state->many;
}

unsigned COrderPressHold::HeldId() const
{
    return m_state->heldId;
}
