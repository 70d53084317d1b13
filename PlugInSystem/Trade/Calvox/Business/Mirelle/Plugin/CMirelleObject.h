#pragma once

// The fund plug-in's object, the one the host gets from DllGetPluginObject. It hands out only
// its IPlugin (ids 0 and 1). At Initialize it reads the risk-tip settings of the program's
// "Settings/RiskTipInfo.ini" once; when the host reports the main frame (event 80000) it
// registers the plug-in's business windows with the central plug-in. The windows read the
// settings through IMirelleServices. UI thread.
#include "Business/Mirelle/Plugin/MirelleWindowTable.h"
#include "Business/Mirelle/Shared/IMirelleServices.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"
#include "Common/TradeHelpers/RiskTipSettings.h"

#include <span>
#include <string>

class CMirelleObject final : public CPluginObjectBase, public IMirelleServices {
public:
    // The library's object between Initialize and its destruction; null otherwise.
    [[nodiscard]] static CMirelleObject* Current();

    void* QueryInterface(int id) override;
    void OnHostEvent(int event) override;

    // Registers each window of the table that can be made, in order; nothing without the manager.
    void RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table = MirelleWindowTable());

    // IMirelleServices
    [[nodiscard]] const SRiskTipSettings& GetRiskTipSettings() const override { return m_settings; }

    [[nodiscard]] std::string GetRiskTipUrl() const { return m_settings.url; }
    [[nodiscard]] std::string GetRiskTipBookType() const { return m_settings.bookType; }
    [[nodiscard]] std::string GetRiskTipBookVersion() const { return m_settings.bookVersion; }
    [[nodiscard]] std::string GetRiskTips() const { return m_settings.riskTips; }
    [[nodiscard]] std::string GetIsOpenRiskTipBook() const { return m_settings.isOpenRiskTipBook; }
    [[nodiscard]] std::string GetSuitableSignType() const { return m_settings.suitableSignType; }
    [[nodiscard]] std::string GetSuitableSignVersion() const { return m_settings.suitableSignVersion; }
    [[nodiscard]] std::string GetUnsuitableSignType() const { return m_settings.unsuitableSignType; }
    [[nodiscard]] std::string GetUnsuitableSignVersion() const { return m_settings.unsuitableSignVersion; }
    // Non-zero: fund documents open on the document service's test host.
    [[nodiscard]] int UseTestUrl() const { return m_settings.useTestUrl; }

protected:
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;

private:
    SRiskTipSettings m_settings;
};
