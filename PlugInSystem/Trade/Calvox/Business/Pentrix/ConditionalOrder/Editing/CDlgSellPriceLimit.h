#pragma once

// The restrict-submission panel: while the day's change against the previous close lies in a
// range, the restricted conditions' orders wait until a time of day before they go to the
// counter. The editor places it above the panel host with no height, so it is never seen, but
// it loads, checks and saves all the same; which conditions it restricts is the per-panel flag
// it switches on or off. Saving always clears its enabled mark (the lists then ask for no new
// save). UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelWnd.h"

class CPriceEdit;
class QComboBox;
class QLabel;
class QRadioButton;

class CDlgSellPriceLimit final : public CSellPanelWnd {
public:
    static constexpr int kTemplateId = 3111;
    static constexpr int kEnableId = 1221;
    static constexpr int kDisableId = 1222;
    static constexpr int kLowPriceId = 1671;
    static constexpr int kHighPriceId = 1672;
    static constexpr int kLowPercentId = 1673;
    static constexpr int kHighPercentId = 1674;
    static constexpr int kHourId = 1675;
    static constexpr int kMinuteId = 1676;
    static constexpr int kScopeAllId = 1580;
    static constexpr int kScopeSomeId = 1670;
    static constexpr int kTipId = 1211;

    CDlgSellPriceLimit(SPolicyGroup* group, CDlgSellPolicy* editor, int concise);

    void InitPanel(int concise, int editable, int index) override;
    [[nodiscard]] int CheckInput() override;
    [[nodiscard]] bool SaveToSignal() override;
    void ShowSummary() override {}
    void RecalcValues() override {}
    void UpdateLimits() override {}
    // The editor's condition area owns this panel and destroys it itself.
    void Destroy() override {}
    [[nodiscard]] int IsSelected() override { return 0; }
    void SetEnableCheck(int) override {}
    [[nodiscard]] int GetEnableCheck() override { return 0; }

    // The limit prices follow the previous close again.
    void RecalcPrices();
    // "启用限制" with the scope "全部": every selected condition is restricted.
    [[nodiscard]] bool RestrictsAll() const;
    // "启用限制" is chosen.
    [[nodiscard]] bool RestrictionOn() const;

protected:
    void Build() override;
    void Load() override;
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    [[nodiscard]] SSentenceFrame Frame() const override;
    void OnValueChange(int id) override;
    [[nodiscard]] bool WalksKeys() const override { return false; }

private:
    void OnHourChange();
    void LoadSide(std::int32_t percent, bool enabled, CPriceEdit* price, CPriceEdit* percentEdit);
    void CoupleToPercent(CPriceEdit* price, CPriceEdit* percent);
    void CoupleToPrice(CPriceEdit* percent, CPriceEdit* price);
    [[nodiscard]] double PreClose() const;

    QRadioButton* m_enable = nullptr;
    QRadioButton* m_disable = nullptr;
    CPriceEdit* m_lowPrice = nullptr;
    CPriceEdit* m_highPrice = nullptr;
    CPriceEdit* m_lowPercent = nullptr;
    CPriceEdit* m_highPercent = nullptr;
    QComboBox* m_hour = nullptr;
    QComboBox* m_minute = nullptr;
    QRadioButton* m_scopeAll = nullptr;
    QRadioButton* m_scopeSome = nullptr;
    QLabel* m_tip = nullptr;
};
