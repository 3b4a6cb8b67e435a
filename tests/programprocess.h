#pragma once

// Running the real program from a test, as a process in a folder of the
// test's own, on the offscreen platform.

#include <QProcess>
#include <QStringList>

// The test's environment, offscreen, without the review's output variable.
inline QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("TAMRIK_REVIEW_OUTPUT"));
    return env;
}

// Runs the program to its end and returns its exit code: -1 when it did not
// end in time, -2 when it crashed.
inline int runProgram(const QString &folder, const QStringList &arguments,
    const QProcessEnvironment &env = programEnvironment(), int timeoutMs = 60000)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MEROVANE_EXECUTABLE), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// An interactive run stays up until its window is closed: starts one, tells
// whether it is still running after the time given, and ends it.
inline bool staysInteractive(const QString &folder, const QStringList &arguments, int ms = 1500)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(programEnvironment());
    process.start(QStringLiteral(MEROVANE_EXECUTABLE), arguments);
    if (!process.waitForStarted())
        return false;
    const bool running = !process.waitForFinished(ms);
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return running;
}
