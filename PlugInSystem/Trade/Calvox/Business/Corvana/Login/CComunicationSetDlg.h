#pragma once

// The communication settings: the trade server to log in to, the proxy and the switch of the
// automatic server choice. Only the server list and OK / Cancel are shown; the server-editing
// buttons, the proxy group and the switch are there but hidden, and their values go back
// unchanged unless something shows them. The dialog edits a copy of the server list; OK
// writes list, selection, proxy and switch into the settings (the proxy password ends in the
// user's secret store when the settings are saved, never in Login.dat). UI thread.
#include "Business/Corvana/Login/ProxySettingsForm.h"
#include "Platform/Widgets/CDialog.h"
#include "Services/Settings/SServerInfo.h"

#include <vector>

class CSettings;
class QAbstractButton;
class QComboBox;
class QLineEdit;

class CComunicationSetDlg final : public CDialog {
public:
    static constexpr int kServerListId = 7062;
    static constexpr int kAddId = 7063;
    static constexpr int kModifyId = 7064;
    static constexpr int kDeleteId = 7065;
    static constexpr int kUseProxyId = 7070;
    static constexpr int kSocks4Id = 7071;
    static constexpr int kSocks5Id = 7072;
    static constexpr int kHttpId = 7073;
    static constexpr int kAddressId = 7074;
    static constexpr int kUserId = 7075;
    static constexpr int kPortId = 7076;
    static constexpr int kPasswordId = 7077;
    static constexpr int kAddressLabelId = 7078;
    static constexpr int kUserLabelId = 7079;
    static constexpr int kPortLabelId = 7080;
    static constexpr int kPasswordLabelId = 7081;
    static constexpr int kAutoChooseId = 7082;

    CComunicationSetDlg(CSettings& settings, int dpi, CWnd* parent = nullptr);
    ~CComunicationSetDlg() override;

    // The working copy of the server list and the selected index.
    [[nodiscard]] const std::vector<SServerInfo>& WorkingList() const { return m_servers; }
    [[nodiscard]] int SelectedIndex() const { return m_selected; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void BuildForm();
    void LoadProxyFields();
    void EnableProxyFields(bool on);
    void DeleteServer();
    [[nodiscard]] ProxyKindChoice CheckedKind() const;
    [[nodiscard]] SProxyFields ReadProxyFields() const;

    CSettings& m_settings;
    int m_dpi;
    // The controls, made once by BuildForm and registered under their ids.
    QComboBox* m_serverList = nullptr;
    QAbstractButton* m_useProxy = nullptr;
    QAbstractButton* m_socks4 = nullptr;
    QAbstractButton* m_socks5 = nullptr;
    QAbstractButton* m_http = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QAbstractButton* m_autoChoose = nullptr;
    std::vector<SServerInfo> m_servers;
    int m_selected = 0;
};
