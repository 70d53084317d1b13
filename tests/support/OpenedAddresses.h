#pragma once

// The addresses the program hands to the desktop to open (its default browser, a file's
// program), taken here while the object lives instead of starting anything: a test sees what
// the investor's browser would have been asked to show. UI thread.
#include <QObject>
#include <QUrl>

#include <cstddef>
#include <string>
#include <vector>

class ScriptedPresenter;

class OpenedAddresses final : public QObject {
    Q_OBJECT
public:
    OpenedAddresses();
    ~OpenedAddresses() override;
    OpenedAddresses(const OpenedAddresses&) = delete;
    OpenedAddresses& operator=(const OpenedAddresses&) = delete;

    // In the order opened.
    std::vector<std::string> addresses;

    Q_INVOKABLE void Open(const QUrl& address);
};

// What a click on an installation's page did: opened expected alone and showed no box; or, with
// expected null (a page not offered), opened nothing and showed one box more than boxesBefore,
// "该功能暂未开通。" captioned "提示".
void ExpectOpenedOrNotOffered(const std::vector<std::string>& opened, const char* expected,
                              const ScriptedPresenter& presenter, std::size_t boxesBefore);
