#pragma once

// The bank plug-in's object, the one the host gets from DllGetPluginObject: at Initialize it
// makes the title font beside the base's label font and then registers the transfer, balance
// and record windows with the central plug-in, right after the manager was found. It ignores
// the host's events. UI thread.
#include "Business/Ostavi/Plugin/OstaviWindowTable.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"

#include <QFont>

#include <span>

class COstaviObject final : public CPluginObjectBase {
public:
    // The title font: "宋体", 14 × dpi / 96 pixels, weight 500; the default font before
    // Initialize and after Uninitialize. The label font is the base's PluginFont().
    [[nodiscard]] const QFont& TitleFont() const { return m_titleFont; }

    // Registers each window of the table that can be made, in order; nothing without the host
    // and the manager.
    void RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table = OstaviWindowTable());

protected:
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;
    void OnUninitialize() override;

private:
    QFont m_titleFont;
};
