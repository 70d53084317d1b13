#pragma once

// Answers every message box with its default button and every modal dialog with Cancel, so that
// a target that shows them runs on without anybody there.
#include "Platform/IPresenter.h"
#include "Platform/Presenter.h"

class CAnsweringPresenter final : public IPresenter {
public:
    int ShowMessageBox(const MessageBoxCall& call) override { return plat::DefaultButton(call.type); }
    int RunModal(CDialog&) override { return IDCANCEL; }
};
