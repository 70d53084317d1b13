#pragma once

// The settings that apply to every group not yet submitted: how often the server may submit a
// group again when the network is congested, the buy restriction on the day's rise, and which
// bounds the fall-back sell conditions offer. Shows the stored values; the caller stores the
// chosen ones after IDOK. UI thread.
#include "Platform/Widgets/CDialog.h"

class CPriceEdit;
class CRichesManagerSetting;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QString;

// The resubmit count field keeps at most two digits: a typed character that is no digit goes,
// and a third character cuts the text back to its first two. False when the text stays.
[[nodiscard]] bool FilterResubmitCountText(const QString& text, QString& kept);

// Runs the dialog over parent and, after OK, stores its three results in the settings. False
// when they could not be written: the settings then stay as they were (the settings' notice
// tells the user which file and why).
bool RunGroupSettings(CWnd* parent, CRichesManagerSetting& settings);

class CDlgGroupSet final : public CDialog {
public:
    static constexpr int kTemplateId = 3087;
    static constexpr int kBoundBothId = 1221;
    static constexpr int kBoundLowerId = 1222;
    static constexpr int kCountId = 1225;
    static constexpr int kPercentId = 1226;
    static constexpr int kRestrictionId = 1587;
    static constexpr int kLastChangeId = 1604;
    static constexpr int kRiskNoticeId = 1605;
    static constexpr int kScopeNoticeId = 1034;

    CDlgGroupSet(CWnd* parent, CRichesManagerSetting& settings);

    void GetRestriction(char* on, float* percent) const;
    [[nodiscard]] int Count() const { return m_count; }
    [[nodiscard]] int BoundStyle() const { return m_boundStyle; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnCountChanged();

    CRichesManagerSetting& m_settings;
    bool m_restriction = false;
    float m_percent = 0.0f;
    int m_count = 5;
    int m_boundStyle = 0;

    QCheckBox* m_restrictionBox = nullptr;
    CPriceEdit* m_percentEdit = nullptr;
    QLineEdit* m_countEdit = nullptr;
    QLabel* m_riskNotice = nullptr;
    QRadioButton* m_boundBoth = nullptr;
    QRadioButton* m_boundLower = nullptr;
};
