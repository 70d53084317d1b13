/*
 * Routes URLs that the program opens through QDesktopServices to Open, which appends their text to
 * addresses. One scheme table drives both registration and removal, so the handlers last exactly
 * as long as the object.
 */
#include "support/OpenedAddresses.h"

#include "support/ScriptedPresenter.h"

#include <QDesktopServices>
#include <gtest/gtest.h>

namespace {

constexpr const char* kOpenedSchemes[] = {"http", "https", "file"};

}  // namespace

OpenedAddresses::OpenedAddresses()
{
    // Qt invokes the handler by this name through the meta-object system, so the string must match
    // the invokable method Open.
    for (const char* scheme : kOpenedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

OpenedAddresses::~OpenedAddresses()
{
    for (const char* scheme : kOpenedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void OpenedAddresses::Open(const QUrl& address)
{
    addresses.push_back(address.toString().toStdString());
}

void ExpectOpenedOrNotOffered(const std::vector<std::string>& opened, const char* expected,
                              const ScriptedPresenter& presenter, std::size_t boxesBefore)
{
    if (expected != nullptr) {
        EXPECT_EQ(opened, std::vector<std::string>{expected});
        EXPECT_EQ(presenter.Boxes().size(), boxesBefore);
        return;
    }
    EXPECT_TRUE(opened.empty());
    // The assertion returns on a mismatch, so back() below is not reached with an empty list.
    ASSERT_EQ(presenter.Boxes().size(), boxesBefore + 1);
    EXPECT_EQ(presenter.Boxes().back().text, "该功能暂未开通。");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
}
