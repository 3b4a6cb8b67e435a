#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <signal.h>

namespace {

// How long the interactive run's event loop runs before it is ended.
const int kEventLoopMs = 3000;

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// What a trace shows of the program's main thread: its id, the times at
// which it waited for events, and how it ended.
struct MainThread
{
    QString pid;
    QList<double> waits;
    double endTime = 0;
    QString ending;
};

MainThread readMainThread(const QString &trace)
{
    MainThread main;
    const QRegularExpression start(QStringLiteral("^(\\d+) +[\\d.]+ execve\\(\"%1\".* = 0$")
                                       .arg(QRegularExpression::escape(QStringLiteral(MEROVANE_EXECUTABLE))),
        QRegularExpression::MultilineOption);
    main.pid = start.match(trace).captured(1);
    if (main.pid.isEmpty())
        return main;
    // Only a poll that may wait counts, which is the event loop's: the
    // entry's first processing of events polls without waiting.
    const QRegularExpression call(QStringLiteral("^%1 +([\\d.]+) (?:"
                                                 "poll\\(.*, (-?\\d+)(?:\\) = | <unfinished)"
                                                 "|ppoll\\(.*?\\], \\d+, (NULL|\\{[^}]*\\})"
                                                 "|(\\+\\+\\+ .* \\+\\+\\+$))")
                                      .arg(main.pid),
        QRegularExpression::MultilineOption);
    for (auto it = call.globalMatch(trace); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const double time = match.captured(1).toDouble();
        if (!match.captured(4).isEmpty()) {
            main.endTime = time;
            main.ending = match.captured(4);
        } else if (match.captured(2) != QLatin1String("0")
            && match.captured(3) != QLatin1String("{tv_sec=0, tv_nsec=0}")) {
            main.waits << time;
        }
    }
    return main;
}

} // namespace

// Runs the whole program under strace and looks at every socket it, its
// threads and its children make. Local sockets (the display, D-Bus, the name
// service cache) and the datagram sockets Qt uses to list network interfaces
// are fine; a connection to an internet address, or a stream socket of the
// internet family, is not.
class tst_NoNetwork : public QObject
{
    Q_OBJECT

private slots:
    void noInternetConnection_data();
    void noInternetConnection();
};

void tst_NoNetwork::noInternetConnection_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("picture");
    QTest::newRow("snapshot") << QStringList { QStringLiteral("--snapshot") } << false
                              << QStringLiteral("+++ exited with 0 +++") << true;
    // The interactive run, its timers and the news view's event loop for a
    // few seconds, ended from outside.
    QTest::newRow("interactive run") << QStringList() << true << QStringLiteral("+++ killed by SIGTERM +++")
                                     << false;
}

void tst_NoNetwork::noInternetConnection()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, interactive);
    QFETCH(QString, ending);
    QFETCH(bool, picture);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QFAIL("strace is not installed (Debian package strace; bash setup.sh test installs it)");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("strace.log"));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("TAMRIK_REVIEW_OUTPUT"));
    // LeakSanitizer cannot run under ptrace.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(strace,
        QStringList { QStringLiteral("-f"), QStringLiteral("-ttt"), QStringLiteral("-e"),
            QStringLiteral("trace=execve,socket,connect,poll,ppoll"), QStringLiteral("-o"), log,
            QStringLiteral(MEROVANE_EXECUTABLE) }
            + arguments);
    QVERIFY(process.waitForStarted());
    if (interactive) {
        // Its event loop is given its seconds however long start-up took:
        // the run is ended only once the trace shows the loop waiting.
        QElapsedTimer clock;
        clock.start();
        MainThread main;
        while (process.state() == QProcess::Running && main.waits.isEmpty() && clock.elapsed() < 60000) {
            QTest::qWait(50);
            main = readMainThread(readAll(log));
        }
        if (process.state() == QProcess::Running && main.waits.isEmpty()) {
            process.kill();
            process.waitForFinished();
            QFAIL("the program's event loop did not start within 60 s");
        }
        if (!main.waits.isEmpty()) {
            QTest::qWait(kEventLoopMs);
            if (readMainThread(readAll(log)).ending.isEmpty())
                ::kill(main.pid.toInt(), SIGTERM);
        }
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the program did not end");
    }
    // strace's and the program's messages, kept for the log of a failure.
    const QByteArray errors = process.readAllStandardError();
    std::fwrite(errors.constData(), 1, size_t(errors.size()), stderr);
    if (errors.contains("PTRACE_TRACEME") || errors.contains("ptrace(PTRACE"))
        QSKIP("tracing processes is not permitted here (the process_tracing test shows it as skipped)");
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png"))), picture);

    const QString trace = readAll(log);
    // The trace did record the program's calls, to the end of its run.
    QVERIFY2(trace.contains(QLatin1String("socket(")), qPrintable(trace.left(2000)));
    const MainThread main = readMainThread(trace);
    QCOMPARE(main.ending, ending);
    if (interactive) {
        // Its event loop did run, waiting again and again for some seconds:
        // a connection made once start-up is over would be in the trace.
        const double loopSeconds = main.waits.isEmpty() ? 0 : main.endTime - main.waits.first();
        QVERIFY2(main.waits.size() >= 10 && loopSeconds >= 0.8 * kEventLoopMs / 1000,
            qPrintable(QStringLiteral("%1 waits over %2 s").arg(main.waits.size()).arg(loopSeconds)));
    }

    const QRegularExpression internet(
        QStringLiteral(R"(connect\(\d+, \{sa_family=AF_INET6?,|socket\(AF_INET6?, SOCK_STREAM)"));
    QStringList offending;
    const QStringList lines = trace.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (internet.match(line).hasMatch())
            offending << line;
    }
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_NoNetwork)
#include "tst_nonetwork.moc"
