#pragma once

// Running the real program from a test, as a process in a folder of the
// test's own, on the offscreen platform.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <map>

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

// Ends a run that is still up: asked first, then killed.
inline void endProgram(QProcess *process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished();
    }
}

// A run that must stay interactive, in a folder of its own.
struct InteractiveRun
{
    QTemporaryDir folder;
    QProcess process;
    bool stayedUp = false;
};

// Tells the runs given, already started, that stay interactive from those
// still starting a mode: a review is started beside them and waited out.
// Every mode that ends by itself ends sooner than the review, which meets the
// same start-up and the same load as they do, so a run still up then is
// interactive. Ends the runs and returns why the review could not serve, or
// an empty string.
inline QString outliveReview(std::map<QByteArray, InteractiveRun> *runs, const QProcessEnvironment &env)
{
    QTemporaryDir folder;
    QProcess review;
    review.setWorkingDirectory(folder.path());
    review.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    review.start(QStringLiteral(MEROVANE_EXECUTABLE), { QStringLiteral("--tamrik-review") });
    // Waiting in the event loop reads every run's output, so none of them
    // stalls on a full pipe.
    while (review.state() != QProcess::NotRunning && clock.elapsed() < 120000)
        QTest::qWait(20);
    QString problem;
    if (review.state() != QProcess::NotRunning)
        problem = QStringLiteral("the review beside them did not end within 120 s");
    else if (review.exitStatus() != QProcess::NormalExit || review.exitCode() != 0
        || !QFile::exists(folder.filePath(QStringLiteral("tamrik-review/runtime.json"))))
        problem = QStringLiteral("the review beside them failed: ")
            + QString::fromLocal8Bit(review.readAllStandardError().right(2000));
    endProgram(&review);
    // Slack for a run that got less of the machine than the review did.
    QTest::qWait(int(clock.elapsed() / 4));
    for (auto &entry : *runs) {
        entry.second.stayedUp = entry.second.process.state() == QProcess::Running;
        endProgram(&entry.second.process);
    }
    return problem;
}
