#pragma once

// The edit for prices and quantities: at most 12 characters (a minus included) and 2 decimals
// unless set otherwise; a price that equals its limit at the shown precision is not clamped
// (both are rounded half up before they are compared). It also tells its parent about wheel
// turns ("WM_PRICEEDIT_MOUSEWHEEL", wParam the control id) so that the owner can step the price.
#include "Common/Controls/CNumberEdit.h"

class CPriceEdit : public CNumberEdit {
    Q_OBJECT

public:
    explicit CPriceEdit(QWidget* parent = nullptr);
    ~CPriceEdit() override;

    void SetAllowMinus(bool allow) { m_allowMinus = allow ? 1 : 0; }
    // With it clear, wheel turns are swallowed and not told.
    void SetWheelNotify(bool notify) { m_wheelNotify = notify ? 1 : 0; }

protected:
    [[nodiscard]] bool IsValidText(std::string_view text) const override;
    [[nodiscard]] bool AcceptsSign(char c) const override;
    [[nodiscard]] bool ExceedsLimitAfterChange(double value) const override;
    void OnChangeClamped() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_allowMinus = 1;
    int m_wheelNotify = 1;
};
