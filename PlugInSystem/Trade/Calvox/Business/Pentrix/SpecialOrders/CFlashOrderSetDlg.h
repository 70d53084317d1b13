#pragma once

// The flash-order settings ("设置", 1032): a fixed quantity or a ratio of the maximum. Shows the
// values it was given; after IDOK the caller takes the edited ones and stores them. Its boxes
// belong to the host's main window. UI thread.
#include "Business/Pentrix/SpecialOrders/FlashOrderSettings.h"
#include "Platform/Widgets/CDialog.h"

class COrderSpin;
class QLineEdit;
class QRadioButton;

class CFlashOrderSetDlg final : public CDialog {
public:
    enum ControlId : int {
        kFixed = 1221,
        kRatioMode = 1222,
        kQuantity = 1225,
        kQuantitySpin = 1226,
        kRatio = 1227,
        kRatioSpin = 1230,
    };
    static constexpr int kTemplateId = 1032;

    CFlashOrderSetDlg(const FlashOrderSettings& settings, CWnd* parent = nullptr);

    [[nodiscard]] const FlashOrderSettings& Settings() const { return m_settings; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The controls into the values, as the dialog's data exchange reads them.
    void ReadControls();

    FlashOrderSettings m_settings;
    QRadioButton* m_fixed = nullptr;
    QRadioButton* m_ratioMode = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QLineEdit* m_ratio = nullptr;
    COrderSpin* m_ratioSpin = nullptr;
};
