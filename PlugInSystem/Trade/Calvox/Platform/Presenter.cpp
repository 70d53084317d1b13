#include "Platform/Presenter.h"

#include "Platform/QtPresenter.h"

#include <atomic>
#include <mutex>

namespace plat {
namespace {

detail::QtPresenter g_qtPresenter;
std::atomic<IPresenter*> g_presenter{&g_qtPresenter};
std::mutex g_titleMutex;
std::string g_title;

}  // namespace

IPresenter& Presenter()
{
    return *g_presenter.load();
}

void SetPresenter(IPresenter* presenter)
{
    g_presenter.store(presenter != nullptr ? presenter : &g_qtPresenter);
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
