#include "demowindow.h"
#include "motioncheck.h"
#include "snapshot.h"
#include "startup.h"
#include "ui_updater.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerApplicationFonts();

    DemoWindow window;
    Ui_Updater ui;
    QLabel *background = buildLauncher(&window, &ui);
    if (!background)
        return 1;

    window.show();
    // The first processing of events: the timers armed during start-up,
    // the review's 0 ms one among them, fire here for the first time.
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--check-motion"), Qt::CaseSensitive))
        return runMotionCheck(background, &window);
    if (arguments.contains(QStringLiteral("--snapshot"), Qt::CaseSensitive))
        return saveSnapshot(&window, ui.downloadProgress_Total);
    return QApplication::exec();
}
