#pragma once

// The extended fall-back panel: fall-back 1 with a restriction by time of day (the whole day,
// disabled before a time, or not disabled before it), one entry per order. The time of a
// condition already on the server is never changed in place: a differing choice is kept as a
// pending change beside the values in force, and the state line says "未提交" while it waits.
// UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDown.h"

#include <optional>

class QComboBox;
class QRadioButton;

class CDlgSellPolicyProfitDownKZ final : public CDlgSellPolicyProfitDown {
public:
    static constexpr int kTemplateId = 3095;
    static constexpr SConditionPanelIds kIds{1480, 1498, 1501, 1408, 1581};
    static constexpr int kRangeHighUpperId = 1499;
    static constexpr int kMaxRiseUpperId = 1502;
    static constexpr int kRatioId = 1311;
    static constexpr int kFloorId = 1496;
    static constexpr int kRiseId = 1497;
    static constexpr int kWholeDayId = 1221;
    static constexpr int kDisabledBeforeId = 1222;
    static constexpr int kNotDisabledBeforeId = 1223;
    static constexpr int kHour1Id = 1540;
    static constexpr int kMinute1Id = 1541;
    static constexpr int kHour2Id = 1544;
    static constexpr int kMinute2Id = 1545;

    CDlgSellPolicyProfitDownKZ(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

    void InitPanel(int concise, int editable, int index) override;
    [[nodiscard]] bool SaveToSignal() override;
    void ShowSummary() override;

protected:
    [[nodiscard]] STemplate Template() const override { return {597, 64, 548, 19}; }
    [[nodiscard]] int& EchoGuard() const override;
    [[nodiscard]] std::size_t LowerOnlyAt() const override { return ext_fall_back_field::kNoUpperBound.offset; }
    [[nodiscard]] bool HasAddRemove() const override { return false; }
    [[nodiscard]] int LoadIndex() const override { return m_index == 0 ? 0 : -1; }
    [[nodiscard]] bool JoinsTail() const override { return true; }
    void BuildInputs() override;
    [[nodiscard]] std::vector<QWidget*> Inputs() const override;
    void Load() override;
    [[nodiscard]] int CheckClauses() override;

private:
    struct STimeChoice {
        WORD mode = 0;
        DWORD time = 0;
    };
    // The restriction chosen: its mode and time (hhmm00); nothing when the row's combos hold no
    // choice.
    [[nodiscard]] std::optional<STimeChoice> TimeChoice() const;
    void FillMinutes(QComboBox* hour, QComboBox* minute);
    // The text in an information box; 0.
    int Inform(const char* text);
    void SelectTime(DWORD time);
    // The other row shows the time of the row changed.
    void Mirror(QComboBox* hour, QComboBox* minute);

    WORD m_number = 0;  // the stored condition number
    QRadioButton* m_wholeDay = nullptr;
    QRadioButton* m_disabledBefore = nullptr;
    QRadioButton* m_notDisabledBefore = nullptr;
    QComboBox* m_hour1 = nullptr;
    QComboBox* m_minute1 = nullptr;
    QComboBox* m_hour2 = nullptr;
    QComboBox* m_minute2 = nullptr;
};
