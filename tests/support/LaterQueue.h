#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <utility>

// Work a fixture posts to the event loop, as a channel's answers arrive. What is still queued
// when the fixture goes is dropped with it, so it never runs against a destroyed fixture in the
// next test's event loop.
class LaterQueue {
public:
    void Post(std::function<void()> work)
    {
        QMetaObject::invokeMethod(&m_context, std::move(work), Qt::QueuedConnection);
    }

private:
    QObject m_context;
};
