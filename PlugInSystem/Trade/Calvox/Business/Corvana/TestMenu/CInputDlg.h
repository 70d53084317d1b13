#pragma once

// "股票代码输入": asks the test menu's stock-information query for a six-digit stock code and
// one of the account's shareholder accounts. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class SAccountInfo;

class CInputDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 7053;
    static constexpr int kCodeId = 7052;
    static constexpr int kAccountsId = 7054;
    static constexpr int kMarketId = 7055;
    static constexpr int kCodeLength = 6;

    // marketName: the name of a market code, empty when it has none.
    CInputDlg(const SAccountInfo* account, std::function<std::string(char market)> marketName, CWnd* parent = nullptr,
              int dpi = 96);
    ~CInputDlg() override;

    // After IDOK.
    [[nodiscard]] const std::string& Code() const { return m_code; }
    [[nodiscard]] int RecordIndex() const { return m_recordIndex; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void ShowMarket();
    void CheckCode();
    [[nodiscard]] std::string MarketNameOf(int recordIndex) const;

    std::string m_code;
    const SAccountInfo* m_account;
    int m_recordIndex = -1;
    std::function<std::string(char)> m_marketName;
    int m_dpi;
    QLineEdit* m_codeEdit = nullptr;
    QComboBox* m_accounts = nullptr;
};
