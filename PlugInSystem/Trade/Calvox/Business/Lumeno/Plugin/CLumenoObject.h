#pragma once

// The bond plug-in's object, the one the host gets from DllGetPluginObject, with the three
// interfaces of the shared base (ids 0, 1, 3 and 91). Initialize makes what every bond window
// reads through it: the label font of the quantity and amount toggles and the image list of the
// lists' headers. The windows are registered when the host reports its main frame (event
// 80000), not before. UI thread.
#include "Business/Lumeno/Plugin/LumenoWindowTable.h"
#include "Common/Controls/Plugin/CPluginObjectBase.h"

#include <QFont>
#include <QPixmap>

#include <span>
#include <vector>

class CLumenoObject final : public CPluginObjectBase {
public:
    // The library's object between Initialize and its destruction; null otherwise.
    [[nodiscard]] static CLumenoObject* Current();

    void OnHostEvent(int event) override;

    // Registers each window of the table that can be made, in order; nothing without the host
    // and the manager.
    void RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table = LumenoWindowTable());

    // "宋体", 12 × dpi / 96 pixels, weight 500; the default font before Initialize.
    [[nodiscard]] const QFont& LabelFont() const { return m_labelFont; }
    // The header images of the bond lists (16 pixels wide, mask colour made transparent); empty
    // before Initialize.
    [[nodiscard]] const std::vector<QPixmap>& HeaderImages() const { return m_headerImages; }

protected:
    BOOL OnInitialize(IMainApp& host, ITradeBusiWndManager& manager) override;
    void OnUninitialize() override;

private:
    QFont m_labelFont;
    std::vector<QPixmap> m_headerImages;
};
