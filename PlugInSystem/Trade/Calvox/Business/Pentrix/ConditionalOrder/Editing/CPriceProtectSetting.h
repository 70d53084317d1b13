#pragma once

// The protective limit prices of a sell group's Shanghai best-five orders, one row per order
// situation: today's limit-down price, or the latest price lowered by a percent. IDOK after
// the rows were written into the group's order; without the editable flag only Cancel is
// possible. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/PriceProtectRules.h"
#include "Platform/Widgets/CDialog.h"

#include <array>

class COrderSpin;
class CPriceEdit;
class QComboBox;
class QLabel;
class SPolicyGroup;

class CPriceProtectSetting final : public CDialog {
public:
    static constexpr int kTemplateId = 3116;
    static constexpr std::array<int, kProtectRowCount> kComboIds{2020, 2021, 2022, 2023};
    static constexpr std::array<int, kProtectRowCount> kEditIds{1225, 1226, 1227, 1228};
    static constexpr std::array<int, kProtectRowCount> kSpinIds{1230, 1231, 1232, 1233};

    // group may be null: the rows then start at the limit-down price with 1.00 typed.
    CPriceProtectSetting(SPolicyGroup* group, bool editable, CWnd* parent);

    // One press of a row's spin: up or down by 0.01, never below 0.
    void StepRow(int row, int direction);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    struct SRow {
        QComboBox* kind = nullptr;
        QLabel* lower = nullptr;
        CPriceEdit* percent = nullptr;
        COrderSpin* spin = nullptr;
        QLabel* unit = nullptr;
        bool latest = false;  // "最新价" chosen
    };

    void OnKindChange(int row);
    void ShowRowPercent(int row);

    SPolicyGroup* m_group;
    bool m_editable;
    std::array<SRow, kProtectRowCount> m_rows{};
};
