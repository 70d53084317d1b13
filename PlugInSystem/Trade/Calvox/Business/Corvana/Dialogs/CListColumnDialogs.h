#pragma once

// The report lists' column dialogs as the column configuration runs them. UI thread.
#include "Business/Corvana/Lookups/IListColumnDialogs.h"

#include <functional>

class CListColumnDialogs final : public IListColumnDialogs {
public:
    // dpi: the host's screen resolution (empty or 0: 96).
    explicit CListColumnDialogs(std::function<int()> dpi);

    int RunColumnOrder(const std::vector<SListColItem>& current, const std::vector<SListColItem>& all,
                       std::vector<SListColItem>& result) override;
    int RunColumnSum(const std::vector<SListColItem>& current, std::vector<SListColItem>& checked) override;

private:
    [[nodiscard]] int Dpi() const;

    std::function<int()> m_dpi;
};
