#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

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
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("picture");
    const QString program = QStringLiteral(MEROVANE_EXECUTABLE);
    QTest::newRow("snapshot") << QStringList { program, QStringLiteral("--snapshot") } << 0 << true;
    // The interactive run, its timers and the news view's event loop for a
    // few seconds, ended from outside.
    QTest::newRow("interactive run") << QStringList { QStringLiteral("timeout"), QStringLiteral("-s"),
        QStringLiteral("TERM"), QStringLiteral("4"), program }
                                     << 124 << false;
}

void tst_NoNetwork::noInternetConnection()
{
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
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
        QStringList { QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=socket,connect"),
            QStringLiteral("-o"), log }
            + command);
    QVERIFY(process.waitForStarted());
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
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png"))), picture);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString trace = QString::fromUtf8(file.readAll());
    // The trace did record the program's calls.
    QVERIFY2(trace.contains(QLatin1String("socket(")), qPrintable(trace.left(2000)));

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
