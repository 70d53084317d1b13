/*
 * Installs itself as the platform's presenter and serves boxes and dialogs from two separate
 * queues, each first in, first out. The destructor resets the presenter to null.
 */
#include "support/ScriptedPresenter.h"

#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"

#include <gtest/gtest.h>

ScriptedPresenter::ScriptedPresenter()
{
    plat::SetPresenter(this);
}

ScriptedPresenter::~ScriptedPresenter()
{
    plat::SetPresenter(nullptr);
}

int ScriptedPresenter::ShowMessageBox(const MessageBoxCall& call)
{
    m_boxes.push_back(call);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << call.caption << ": " << call.text;
        return IDCANCEL;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ScriptedPresenter::RunModal(CDialog& dialog)
{
    if (m_dialogs.empty()) {
        ADD_FAILURE() << "unexpected modal dialog";
        return IDCANCEL;
    }
    // Taken off the queue before it runs, so a script that opens another modal dialog gets the
    // next script, not itself again.
    auto script = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    const int value = script(dialog);
    return dialog.IsModalRunning() ? value : dialog.GetModalResult();
}
