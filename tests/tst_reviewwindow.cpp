#include "programprocess.h"
#include "realinput.h"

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

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A property of a window as the X server holds it now, as xprop reads it:
// its value, or "<absent>" where xprop answers that the window has none.
// Anything else xprop says, an X error among them, is a failure.
struct WindowProperty
{
    QString value;
    QString failure;
};

WindowProperty windowProperty(qulonglong window, const QString &name)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), name });
    const bool finished = process.waitForFinished(10000);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QString said
        = (out + QLatin1Char(' ') + QString::fromLocal8Bit(process.readAllStandardError())).trimmed();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return { QString(), QStringLiteral("xprop failed on %1: %2").arg(name, said) };
    const int equals = out.indexOf(QLatin1String(" = "));
    if (out.startsWith(name) && equals > 0)
        return { out.mid(equals + 3), QString() };
    // A property the window lacks, or one whose name no window has used yet.
    if (out == name + QLatin1String(":  not found.")
        || out == name + QLatin1String(":  no such atom on any window."))
        return { QStringLiteral("<absent>"), QString() };
    return { QString(), QStringLiteral("xprop answered something else on %1: %2").arg(name, said) };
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
    SKIP_UNLESS_REAL_INPUT();
    // The test command installs it, so a missing one is a failure.
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        QFAIL("xprop is not installed (Debian package x11-utils; bash setup.sh test installs it)");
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
    QProcessEnvironment env = programEnvironment();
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
    const WindowProperty opacityNow = windowProperty(window, QStringLiteral("_NET_WM_WINDOW_OPACITY"));
    QVERIFY2(opacityNow.failure.isEmpty(), qPrintable(opacityNow.failure));
    QCOMPARE(opacityNow.value, opacity);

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
    const WindowProperty userTime = windowProperty(window.winId(), QStringLiteral("_NET_WM_USER_TIME"));
    QVERIFY2(userTime.failure.isEmpty(), qPrintable(userTime.failure));
    QCOMPARE(userTime.value == QLatin1String("0"), withoutActivation);
    const WindowProperty opacity = windowProperty(window.winId(), QStringLiteral("_NET_WM_WINDOW_OPACITY"));
    QVERIFY2(opacity.failure.isEmpty(), qPrintable(opacity.failure));
    QCOMPARE(opacity.value, QStringLiteral("0"));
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
