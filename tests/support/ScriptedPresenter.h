#pragma once

// A presenter for tests: answers message boxes and runs dialogs from a script, and keeps
// every box it was shown. Installed for its lifetime.
#include "Platform/IPresenter.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedPresenter final : public IPresenter {
public:
    ScriptedPresenter();
    ~ScriptedPresenter() override;

    // The next message box gets this answer. A box without a queued answer fails the test
    // and is answered IDCANCEL.
    void AnswerNextBox(int answer) { m_answers.push_back(answer); }
    // The next modal dialog runs this script (it may set controls, click buttons, call
    // EndDialog); the dialog's result is returned, or the script's value when the dialog
    // is still running afterwards.
    void RunNextDialog(std::function<int(CDialog&)> script) { m_dialogs.push_back(std::move(script)); }

    [[nodiscard]] const std::vector<MessageBoxCall>& Boxes() const { return m_boxes; }
    [[nodiscard]] std::size_t PendingAnswers() const { return m_answers.size() + m_dialogs.size(); }

    int ShowMessageBox(const MessageBoxCall& call) override;
    int RunModal(CDialog& dialog) override;

private:
    std::deque<int> m_answers;
    std::deque<std::function<int(CDialog&)>> m_dialogs;
    std::vector<MessageBoxCall> m_boxes;
};
