#pragma once

// The edit for general decimal values (percentages of the conditional-order editors): a
// leading minus is always allowed and does not count towards the maximum length.
#include "Common/Controls/CNumberEdit.h"

class CFloatEdit : public CNumberEdit {
    Q_OBJECT

public:
    explicit CFloatEdit(QWidget* parent = nullptr);
    ~CFloatEdit() override;

protected:
    [[nodiscard]] bool IsValidText(std::string_view text) const override;
    [[nodiscard]] bool AcceptsSign(char c) const override;
};
