#pragma once

// Real input in a real X server, for the tests run through run-xvfb.sh.

#include "demowindow.h"
#include "startup.h"
#include "ui_updater.h"

#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

// Skips the test unless it runs on a real X server, as it does when started
// by hand; the test command installs xdotool, so a missing one fails it.
#define SKIP_UNLESS_REAL_INPUT()                                                                             \
    do {                                                                                                     \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                                         \
            QSKIP("needs a real X server (run through run-xvfb.sh)");                                        \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())                             \
            QFAIL("xdotool is not installed (Debian package xdotool; bash setup.sh test installs it)");      \
    } while (false)

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Moves the real pointer to a point on the screen.
inline bool movePointer(const QPoint &global)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()) });
}

// Builds the real launcher and shows it with its top-left corner at the given
// screen point; false when it could not be built or did not get there.
inline bool showLauncherAt(DemoWindow *window, Ui_Updater *ui, const QPoint &topLeft)
{
    if (!buildLauncher(window, ui))
        return false;
    window->move(topLeft);
    window->show();
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitFor([&] { return window->pos() == topLeft; });
}
