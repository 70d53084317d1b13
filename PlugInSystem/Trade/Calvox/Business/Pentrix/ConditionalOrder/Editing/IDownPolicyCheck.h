#pragma once

// What the fall-back calculator asks of a fall-back panel, in this order: which condition it
// is, whether its inputs are complete, and whether each clause of its condition is already met
// by the current quote. A clause the condition lacks answers 1. Prices are compared in whole
// cents of single-precision values, as the server compares them. UI thread.
class IDownPolicyCheck {
public:
    // The editor's condition type: 3, 4, 5 or 6.
    [[nodiscard]] virtual int GetPolicyType() = 0;
    [[nodiscard]] virtual int HasCompleteInput() = 0;
    // The range high within the entered bounds.
    [[nodiscard]] virtual int CheckRange1() = 0;
    [[nodiscard]] virtual int CheckRange2() = 0;
    [[nodiscard]] virtual int CheckRange3() = 0;
    [[nodiscard]] virtual int CheckRange4() = 0;

protected:
    ~IDownPolicyCheck() = default;
};
