#pragma once

// Tests that need a real X display (label xserver, calvox_xserver_test in tests/CMakeLists.txt)
// begin with this: they skip on Qt's offscreen platform, where their program's other runs put
// them.
#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

#define CALVOX_SKIP_UNLESS_ON_X_SERVER()                                                                               \
    do {                                                                                                               \
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))                                                  \
            GTEST_SKIP() << "needs a real X display: runs under a virtual X server (label xserver)";                   \
    } while (false)
