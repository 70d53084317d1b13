#include "Platform/Presenter.h"

#include "Platform/Check.h"

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcPresenter, "calvox.presenter")

namespace plat {
namespace {

// Without the widgets library (the channel library or a tool on its own) nobody can be
// asked: a box is answered with its default button and its text goes to the log, so
// nothing the user should have read is lost silently.
class NoUserPresenter final : public IPresenter {
public:
    int ShowMessageBox(const MessageBoxCall& call) override
    {
        qCWarning(lcPresenter, "%s: %s", call.caption.c_str(), call.text.c_str());
        return DefaultButton(call.type);
    }
    int RunModal(CDialog&) override { return IDCANCEL; }
};

NoUserPresenter g_noUser;
std::atomic<IPresenter*> g_default{&g_noUser};
std::atomic<IPresenter*> g_presenter{nullptr};
std::mutex g_titleMutex;
std::string g_title;

}  // namespace

std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int DefaultButton(UINT type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    return (type & MB_DEFBUTTON2) != 0 && buttons.size() > 1 ? buttons[1] : buttons[0];
}

IPresenter& Presenter()
{
    IPresenter* installed = g_presenter.load();
    return installed != nullptr ? *installed : *g_default.load();
}

void SetPresenter(IPresenter* presenter)
{
    g_presenter.store(presenter);
}

IPresenter* SetDefaultPresenter(IPresenter* presenter)
{
    return g_default.exchange(presenter != nullptr ? presenter : &g_noUser);
}

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    return Presenter().ShowMessageBox(MessageBoxCall{owner, text, caption, type});
}

int AfxMessageBox(const std::string& text, UINT type)
{
    return MessageBox(kNullHwnd, text, ProgramTitle(), type);
}

void SetProgramTitle(const std::string& title)
{
    std::lock_guard lock(g_titleMutex);
    g_title = title;
}

std::string ProgramTitle()
{
    std::lock_guard lock(g_titleMutex);
    return g_title;
}

}  // namespace plat
