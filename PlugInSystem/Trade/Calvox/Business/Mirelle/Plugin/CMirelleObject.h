#pragma once

// The fund plug-in's object, the one the host gets from DllGetPluginObject. It hands out only
// its IPlugin (ids 0 and 1). At Initialize it reads the risk-tip settings of the program's
// "Settings/RiskTipInfo.ini", and reads them again when a window asks for them after the file
// came or changed (a fresh install has none until the login brings it); when the host reports
// the main frame (event 80000) it registers the plug-in's business windows with the central
// plug-in. The windows read the settings through IMirelleServices. UI thread.
#include "Business/Mirelle/Plugin/MirelleWindowTable.h"
#include "Business/Mirelle/Shared/IMirelleServices.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"
#include "Common/TradeHelpers/RiskTipSettings.h"

#include <optional>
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

    // IMirelleServices: the settings as the file holds them now.
    [[nodiscard]] const SRiskTipSettings& GetRiskTipSettings() const override;

    [[nodiscard]] std::string GetRiskTipUrl() const { return GetRiskTipSettings().url; }
    [[nodiscard]] std::string GetRiskTipBookType() const { return GetRiskTipSettings().bookType; }
    [[nodiscard]] std::string GetRiskTipBookVersion() const { return GetRiskTipSettings().bookVersion; }
    [[nodiscard]] std::string GetRiskTips() const { return GetRiskTipSettings().riskTips; }
    [[nodiscard]] std::string GetIsOpenRiskTipBook() const { return GetRiskTipSettings().isOpenRiskTipBook; }
    [[nodiscard]] std::string GetSuitableSignType() const { return GetRiskTipSettings().suitableSignType; }
    [[nodiscard]] std::string GetSuitableSignVersion() const { return GetRiskTipSettings().suitableSignVersion; }
    [[nodiscard]] std::string GetUnsuitableSignType() const { return GetRiskTipSettings().unsuitableSignType; }
    [[nodiscard]] std::string GetUnsuitableSignVersion() const { return GetRiskTipSettings().unsuitableSignVersion; }
    // Non-zero: fund documents open on the document service's test host.
    [[nodiscard]] int UseTestUrl() const { return GetRiskTipSettings().useTestUrl; }

protected:
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;

private:
    // The file as it stands: absent, or which file (a file written beside and renamed over the
    // old one is another), its size and its time of last writing.
    struct SFileStamp {
        unsigned long long file = 0;
        long long size = 0;
        long long modifiedNs = 0;
        bool operator==(const SFileStamp&) const = default;
    };
    [[nodiscard]] static std::optional<SFileStamp> FileStamp(const std::string& path);

    // A cache of the file, read again when its stamp changed.
    mutable SRiskTipSettings m_settings;
    mutable std::optional<SFileStamp> m_stamp;
    std::string m_programFolder;
};
