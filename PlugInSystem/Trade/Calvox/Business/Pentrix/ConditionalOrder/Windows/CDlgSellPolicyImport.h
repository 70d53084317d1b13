#pragma once

// The sell pane of the import dialog (template 3077).
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImportPane.h"

class CDlgSellPolicyImport final : public CPolicyImportPane {
public:
    static constexpr int kTemplateId = 3077;
    CDlgSellPolicyImport(QWidget* parent, HeldTest held) : CPolicyImportPane(parent, std::move(held), false) {}
};
