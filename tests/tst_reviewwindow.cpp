#include "demowindow.h"
#include "startup.h"
#include "ui_updater.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

// The review's window on a real X server, seen the way a window manager
// sees it: its opacity and whether it asks to be activated when mapped.

namespace {

// The test command installs both tools, so a missing one is a failure, not
// a skip.
QString missingTools()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        missing << QStringLiteral("xprop (Debian package x11-utils)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing << QStringLiteral("xdotool (Debian package xdotool)");
    return missing.isEmpty() ? QString()
                             : QStringLiteral("not installed: ") + missing.join(QStringLiteral(", "));
}

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The value of a 32-bit property of a window as the X server holds it now,
// "<absent>" when the window has none.
QString windowProperty(qulonglong window, const QString &name)
{
    const QString line
        = runTool(QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), name });
    const int equals = line.indexOf(QLatin1String(" = "));
    return equals < 0 ? QStringLiteral("<absent>") : line.mid(equals + 3);
}

// The program's mapped top-level window, once it is there; 0 otherwise.
qulonglong programWindow(qint64 pid)
{
    qulonglong window = 0;
    const bool appeared = QTest::qWaitFor(
        [&] {
            const QStringList found = runTool(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid), QStringLiteral("--name"), QStringLiteral("^Merovane$") })
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (found.size() == 1)
                window = found.first().toULongLong();
            return window != 0;
        },
        30000);
    return appeared ? window : 0;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ReviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void programWindowOpacity_data();
    void programWindowOpacity();
    void mappedWithoutActivation_data();
    void mappedWithoutActivation();

private:
    QTemporaryDir m_output;
};

void tst_ReviewWindow::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (run through run-xvfb.sh)");
    const QString missing = missingTools();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(m_output.isValid());
    // For the review object that the in-process window arms.
    qputenv("TAMRIK_REVIEW_OUTPUT", QFile::encodeName(m_output.path()));
}

void tst_ReviewWindow::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_ReviewWindow::programWindowOpacity_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opacity"); // _NET_WM_WINDOW_OPACITY, 0 to 0xffffffff
    QTest::newRow("review: invisible")
        << QStringList { QStringLiteral("--tamrik-review") } << QStringLiteral("0");
    // Qt sets no opacity property for a fully opaque window.
    QTest::newRow("interactive: opaque") << QStringList() << QStringLiteral("<absent>");
}

void tst_ReviewWindow::programWindowOpacity()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opacity);
    const bool review = !arguments.isEmpty();
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("review"));

    // The real program on this test's X server.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TAMRIK_REVIEW_OUTPUT"), output);
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(MEROVANE_EXECUTABLE), arguments);
    QVERIFY(process.waitForStarted());
    auto stop = qScopeGuard([&] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    });

    // The review takes some 4 s after the window is shown, time enough to
    // look at it.
    const qulonglong window = programWindow(process.processId());
    QVERIFY2(window != 0, "the program's window did not appear");
    QCOMPARE(windowProperty(window, QStringLiteral("_NET_WM_WINDOW_OPACITY")), opacity);

    if (!review) {
        QVERIFY(process.state() == QProcess::Running);
        return;
    }
    // Invisible, the review still runs to its end.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QJsonObject report
        = QJsonDocument::fromJson(readAll(output + QStringLiteral("/runtime.json"))).object();
    QCOMPARE(report.value(QStringLiteral("frames")), QJsonValue(24));
    QCOMPARE(QDir(output).entryList({ QStringLiteral("frame-*.png") }, QDir::Files).size(), 24);
    QCOMPARE(QImage(output + QStringLiteral("/frame-023.png")).size(), QSize(960, 640));
}

void tst_ReviewWindow::mappedWithoutActivation_data()
{
    QTest::addColumn<bool>("undoAttribute");
    QTest::addColumn<bool>("withoutActivation");
    QTest::newRow("as the review sets it up") << false << true;
    // Shows that the check tells the two apart.
    QTest::newRow("attribute undone before showing") << true << false;
}

// The application runs with "--tamrik-review" among its arguments, so a
// DemoWindow made here is set up for the review as in the program.
//
// Without a window manager the X input focus cannot tell the two apart:
// the form makes the window application-modal, and Qt's X11 plugin gives a
// modal window the focus as it maps it whatever the attribute. What the
// attribute changes is the hint a window manager reads: a _NET_WM_USER_TIME
// of 0 when the window is mapped means "do not activate it". It must be
// read before the first events are processed, when Qt's reaction to the
// map notification overwrites it.
void tst_ReviewWindow::mappedWithoutActivation()
{
    QFETCH(bool, undoAttribute);
    QFETCH(bool, withoutActivation);
    registerApplicationFonts();
    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(buildLauncher(&window, &ui));
    if (undoAttribute)
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    window.show();
    const QString userTime = windowProperty(window.winId(), QStringLiteral("_NET_WM_USER_TIME"));
    QCOMPARE(userTime == QLatin1String("0"), withoutActivation);
    QCOMPARE(windowProperty(window.winId(), QStringLiteral("_NET_WM_WINDOW_OPACITY")), QStringLiteral("0"));
}

int main(int argc, char *argv[])
{
    // Qt Test would take "--tamrik-review" for one of its own options.
    std::vector<char *> applicationArguments(argv, argv + argc);
    char review[] = "--tamrik-review";
    applicationArguments.push_back(review);
    applicationArguments.push_back(nullptr);
    int applicationArgc = argc + 1;
    QApplication application(applicationArgc, applicationArguments.data());
    tst_ReviewWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reviewwindow.moc"
