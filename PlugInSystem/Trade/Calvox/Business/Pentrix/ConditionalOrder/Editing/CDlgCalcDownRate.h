#pragma once

// The computed values of a fall-back condition: the rises and falls the editor's reference
// prices give, each with whether the panel's clause is met now, and the verdict on the whole
// condition. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <string>
#include <vector>

class CDlgSellPolicy;
class IDownPolicyCheck;

struct SCalcLine {
    std::string text;
    std::string value;    // "12.50%", red; empty for a line of text only
    std::string verdict;  // "（已符合√）", "（未符合×）" or empty
    bool large = false;   // the closing verdict
};

struct SCalcValues {
    int sellType = 0;
    std::string sellTypeText;
    double maxRangeRise = 0.0;
    double fallbackFromRise = 0.0;
    double fallFromHigh = 0.0;
    double riseOverCost = 0.0;
};

// The window's lines, top to bottom.
[[nodiscard]] std::vector<SCalcLine> CalcDownRateLines(const SCalcValues& values, IDownPolicyCheck& check);

class CDlgCalcDownRate final : public CDialog {
public:
    static constexpr int kTemplateId = 3084;

    CDlgCalcDownRate(CDlgSellPolicy& editor, IDownPolicyCheck& check, CWnd* parent);

protected:
    bool OnInitDialog() override;

private:
    CDlgSellPolicy& m_editor;
    IDownPolicyCheck& m_check;
};
