#pragma once

// The program's presenter: real message boxes and modal dialogs. Internal.
#include "Platform/IPresenter.h"

namespace plat::detail {

class QtPresenter final : public IPresenter {
public:
    int ShowMessageBox(const MessageBoxCall& call) override;
    int RunModal(CDialog& dialog) override;
};

}  // namespace plat::detail
