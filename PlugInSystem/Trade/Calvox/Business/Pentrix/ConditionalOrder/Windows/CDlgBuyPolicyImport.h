#pragma once

// The buy pane of the import dialog (template 3076).
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImportPane.h"

class CDlgBuyPolicyImport final : public CPolicyImportPane {
public:
    static constexpr int kTemplateId = 3076;
    CDlgBuyPolicyImport(QWidget* parent, HeldTest held) : CPolicyImportPane(parent, std::move(held), true) {}
};
