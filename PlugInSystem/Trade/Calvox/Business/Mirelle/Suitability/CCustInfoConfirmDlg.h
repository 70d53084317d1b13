#pragma once

// The customer's information as the counter holds it (the kept 410321 answer), confirmed by the
// investor before an e-contract is signed: eight read-only fields, a red star beside the four
// only a branch can change, and the note that says where each kind is changed. DoModal answers
// IDOK for "确定" and IDCANCEL for "取消". UI thread.
#include "Platform/Widgets/CDialog.h"

#include <array>
#include <string>

class CTextTable;
class ITradeBusiWndManager;

namespace mirelle {

class CCustInfoConfirmDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 11014;
    static constexpr int kFirstStarId = 11071;  // 11071 to 11074
    static constexpr int kNoteId = 11075;

    struct SField {
        int id;
        const char* label;
        const char* column;
        const char* dictionary;  // null: the value as the answer gives it
    };
    [[nodiscard]] static const std::array<SField, 8>& Fields();

    // The table may be null (every field empty); the manager names the dictionary values (null:
    // the plug-in's).
    explicit CCustInfoConfirmDlg(const CTextTable* customer, CWnd* parent = nullptr,
                                 ITradeBusiWndManager* manager = nullptr);

    // What the field's edit shows: the first data row's value, or its dictionary's name when the
    // field has a dictionary and the name is known.
    [[nodiscard]] std::string FieldText(const SField& field) const;
    // The same of any customer answer (null: every field empty), named by manager (null: the
    // plug-in's).
    [[nodiscard]] static std::string FieldText(const CTextTable* customer, const SField& field,
                                               ITradeBusiWndManager* manager);

protected:
    bool OnInitDialog() override;

private:
    const CTextTable* m_customer;
    ITradeBusiWndManager* m_manager;
};

}  // namespace mirelle
