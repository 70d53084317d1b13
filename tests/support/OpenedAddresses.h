#pragma once

// The addresses the program hands to the desktop to open (its default browser, a file's
// program), taken here while the object lives instead of starting anything: a test sees what
// the investor's browser would have been asked to show. UI thread.
#include <QObject>
#include <QUrl>

#include <string>
#include <vector>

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
