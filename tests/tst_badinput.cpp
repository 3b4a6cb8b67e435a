// Odd command lines and odd review folders, tried on the real program as a
// process: it must never crash, must choose the mode its switches give, and
// must write nothing outside the folder it was told to use.
#include "programprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a row of commandLine_data expects. The rows store it as int, and commandLine uses it to
// choose both how long to wait and which files must exist afterwards.
enum Mode {
    Interactive,
    Snapshot,
    MotionCheck,
    Review, // the review run alone: report written, exit 0
    ReviewSnapshot, // the review's folder made, then the snapshot
    ReviewMotion, // the review's folder made, then the motion check
};

const QByteArray kReport = QByteArrayLiteral("/runtime.json");

bool isUtf8(const QByteArray &bytes)
{
    // The decoded text is dropped; only the converter's count of invalid sequences matters. An
    // empty array counts as UTF-8.
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0;
}

// Every byte as an octal escape, so printf hands it over unchanged.
QByteArray printfEscaped(const QByteArray &bytes)
{
    // The cast keeps bytes above 127 from turning negative: 0xff becomes \377 and a space \040.
    // With every byte escaped, no quote, percent sign or dollar sign from the data can act on the
    // shell or on printf.
    QByteArray escaped;
    for (const char c : bytes)
        escaped += '\\' + QByteArray::number(static_cast<uchar>(c), 8).rightJustified(3, '0');
    return escaped;
}

// QProcess passes QStrings; arguments that are not UTF-8 go through the
// shell, which builds them byte by byte.
void startProgram(QProcess *process, const QList<QByteArray> &arguments)
{
    const QString program = QStringLiteral(MEROVANE_EXECUTABLE);
    bool allUtf8 = true;
    // One argument that is not UTF-8 sends the whole list through the shell, which keeps the
    // arguments in order.
    for (const QByteArray &argument : arguments)
        allUtf8 = allUtf8 && isUtf8(argument);
    if (allUtf8) {
        QStringList list;
        for (const QByteArray &argument : arguments)
            list << QString::fromUtf8(argument);
        process->start(program, list);
        return;
    }
    // The program path arrives as $0. Because of exec the program replaces the shell, so the exit
    // status, a crash and the terminate signal belong to the program itself. The argument 0x80 is
    // written as "$(printf '\200')". Command substitution strips trailing newlines, so an argument
    // that ends in one arrives whole only by the direct route above.
    QByteArray script = "exec \"$0\"";
    for (const QByteArray &argument : arguments)
        script += " \"$(printf '" + printfEscaped(argument) + "')\"";
    process->start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromLatin1(script), program });
}

// Environment for the runs: no display needed, and a UTF-8 locale so that file names and arguments
// decode alike on every machine. The review variable is removed so that a value set for the test
// run cannot redirect the output; reviewFolder sets its own in the shell.
QProcessEnvironment childEnvironment(const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Qt makes this folder when it is unset; keep it out of the listings.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.remove(QStringLiteral("TAMRIK_REVIEW_OUTPUT"));
    return env;
}

// crashed and exitCode are set only when the program ended by itself. One that was stopped by
// runProgram, or never started, keeps finished false and exitCode -1.
struct Outcome
{
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    qint64 elapsedMs = 0;
};

// Runs the program to its end, or for 30 s, then ends it.
Outcome runProgram(QProcess *process, const QList<QByteArray> &arguments)
{
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    startProgram(process, arguments);
    if (!process->waitForStarted())
        return outcome;
    outcome.finished = process->waitForFinished(30000);
    outcome.elapsedMs = clock.elapsed();
    if (outcome.finished) {
        outcome.crashed = process->exitStatus() == QProcess::CrashExit;
        outcome.exitCode = process->exitCode();
    } else {
        endProgram(process);
    }
    return outcome;
}

// Every file and folder below root, as raw bytes relative to root, so names
// that are not UTF-8 are listed as they are on disk.
QList<QByteArray> listTree(const QString &root)
{
    // Each entry is a type letter, a space and the relative path, such as "f
    // tamrik-review/runtime.json" or "d tamrik-review". Entries end in a zero byte because a file
    // name may contain a newline but never a zero.
    QProcess find;
    find.start(QStringLiteral("find"),
        { root, QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("-printf"),
            QStringLiteral("%y %P\\0") });
    find.waitForFinished();
    QList<QByteArray> entries = find.readAllStandardOutput().split('\0');
    // The split leaves an empty piece after the last zero byte, which would otherwise count as an
    // entry.
    entries.removeAll(QByteArray());
    // find reports entries in directory order, which varies; sorting makes two listings
    // comparable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Compares names and types, not contents: a file that existed before and was overwritten is not
// reported, while a file replaced by a folder of the same name is.
QList<QByteArray> added(const QList<QByteArray> &before, const QList<QByteArray> &after)
{
    QList<QByteArray> result;
    for (const QByteArray &entry : after) {
        if (!before.contains(entry))
            result << entry;
    }
    return result;
}

// Makes a listing printable for failure messages and comparisons. Bytes that are not plain text
// show as percent codes, 0xff as %FF, and each entry is cut to 120 bytes so that a path of
// thousands of bytes stays readable.
QByteArray describe(const QList<QByteArray> &entries)
{
    QByteArray text;
    for (const QByteArray &entry : entries)
        text += (text.isEmpty() ? "" : ", ") + entry.left(120).toPercentEncoding(" /-_.");
    return text.isEmpty() ? QByteArrayLiteral("(nothing)") : text;
}

// The complete output of a review run: frame-000.png to frame-023.png and three more, 27 files in
// all.
QList<QByteArray> reviewFiles()
{
    QList<QByteArray> files;
    for (int i = 0; i < 24; ++i)
        files << "frame-" + QByteArray::number(i).rightJustified(3, '0') + ".png";
    files << "snapshot.png"
          << "window-icon.png"
          << "runtime.json";
    return files;
}

// A folder path made of components of the given length, about total bytes
// long.
QByteArray longPath(int componentLength, int total)
{
    // Components are joined by slashes until the total is reached, then the path is cut to exactly
    // that length. longPath(200, 3900) has 19 full components, 19 x 201 = 3819 bytes with their
    // slashes, and a last one of 81. The digit before the final x changes from one component to
    // the next.
    QByteArray path;
    int n = 0;
    while (path.size() < total)
        path += (path.isEmpty() ? "" : "/") + QByteArray(componentLength - 2, 'd')
            + QByteArray::number(n++ % 10) + 'x';
    return path.left(total);
}

struct CommandLine
{
    const char *tag;
    QList<QByteArray> arguments;
    Mode mode;
};

QList<CommandLine> commandLines()
{
    const QByteArray longText(100000, 'x');
    QList<QByteArray> manyArguments;
    for (int i = 0; i < 2000; ++i)
        manyArguments << "--x" + QByteArray::number(i);

    return {
        { "no arguments", {}, Interactive },
        { "unknown switches", { "--help", "--version", "-h", "/?" }, Interactive },
        { "snapshot upper case", { "--SNAPSHOT" }, Interactive },
        { "motion mixed case", { "--Check-Motion" }, Interactive },
        { "review mixed case", { "--Tamrik-Review" }, Interactive },
        { "snapshot with =", { "--snapshot=yes" }, Interactive },
        { "motion with empty =", { "--check-motion=" }, Interactive },
        { "review with =", { "--tamrik-review=1" }, Interactive },
        { "text appended", { "--snapshotx" }, Interactive },
        { "trailing space", { "--snapshot " }, Interactive },
        { "leading tab", { "\t--snapshot" }, Interactive },
        { "trailing newline", { "--check-motion\n" }, Interactive },
        { "single hyphen", { "-snapshot" }, Interactive },
        { "three hyphens", { "---snapshot" }, Interactive },
        { "no hyphens", { "snapshot", "check-motion" }, Interactive },
        { "en dashes", { "\xe2\x80\x93\xe2\x80\x93snapshot" }, Interactive },
        { "both switches in one", { "--snapshot --check-motion" }, Interactive },
        { "empty string", { "" }, Interactive },
        { "empty strings around snapshot", { "", "", "--snapshot", "" }, Snapshot },
        { "snapshot repeated", { "--snapshot", "--snapshot", "--snapshot" }, Snapshot },
        { "snapshot after junk", { "a", "--SNAPSHOT", "b", "--snapshot" }, Snapshot },
        { "Qt's own style option", { "-style", "nosuchstyle", "--snapshot" }, Snapshot },
        { "motion wins over snapshot", { "--snapshot", "--check-motion" }, MotionCheck },
        { "motion repeated", { "--check-motion", "x", "--check-motion" }, MotionCheck },
        { "100000 characters", { longText }, Interactive },
        { "100000 characters, then snapshot", { longText, "--snapshot" }, Snapshot },
        { "snapshot with 100000 characters appended", { "--snapshot" + longText }, Interactive },
        { "2000 arguments, then snapshot", manyArguments + QList<QByteArray> { "--snapshot" }, Snapshot },
        { "invalid UTF-8 alone", { "\xff\xfe\xfd" }, Interactive },
        { "invalid UTF-8 appended to snapshot", { "--snapshot\xff" }, Interactive },
        { "overlong hyphen", { "\xc0\xad-snapshot" }, Interactive },
        { "invalid UTF-8, then snapshot", { "\x80", "--snapshot" }, Snapshot },
        { "encoded surrogate, then motion", { "\xed\xa0\x80", "--check-motion" }, MotionCheck },
        { "review with junk", { "x", "--tamrik-review", "--REVIEW", "" }, Review },
        { "review and snapshot", { "--tamrik-review", "--snapshot" }, ReviewSnapshot },
        { "review, motion and snapshot", { "--check-motion", "--tamrik-review", "--snapshot" },
            ReviewMotion },
        { "review with invalid UTF-8 appended, snapshot", { "--tamrik-review\xff", "--snapshot" }, Snapshot },
    };
}

// Finds out by mounting a small file system for a moment, since being root does not always include
// the right to mount, for example in a container.
bool canMount()
{
    QTemporaryDir dir;
    QProcess mount;
    mount.start(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=64k"),
            QStringLiteral("tmpfs"), dir.path() });
    if (!mount.waitForFinished() || mount.exitCode() != 0)
        return false;
    // Unmounted before the temporary folder is removed, which cannot be done while something is
    // mounted on it.
    QProcess::execute(QStringLiteral("umount"), { dir.path() });
    return true;
}

} // namespace

Q_DECLARE_METATYPE(QList<QByteArray>)

class tst_BadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void reviewFolder_data();
    void reviewFolder();

private:
    void checkInteractive();

    QTemporaryDir m_runtimeDir;
    std::map<QByteArray, InteractiveRun> m_interactiveRuns;
    QString m_reviewProblem;
};

// Runs once before the other tests, and a failure here stops them all. An interactive row only
// asks that the program has not ended, so this check is what tells a missing program from one that
// stays up.
void tst_BadInput::initTestCase()
{
    QVERIFY(m_runtimeDir.isValid());
    QVERIFY(QFileInfo(QStringLiteral(MEROVANE_EXECUTABLE)).isExecutable());
}

void tst_BadInput::commandLine_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("mode");
    for (const CommandLine &row : commandLines())
        QTest::newRow(row.tag) << row.arguments << int(row.mode);
}

void tst_BadInput::commandLine()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, mode);
    if (mode == Interactive) {
        checkInteractive();
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(childEnvironment(m_runtimeDir.path()));
    const Outcome outcome = runProgram(&process, arguments);
    QVERIFY2(!outcome.crashed, process.readAllStandardError().right(2000).constData());

    const QList<QByteArray> files = listTree(dir.path());
    const QByteArray listing = describe(files);
    switch (mode) {
    case Snapshot:
    case ReviewSnapshot: {
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 0);
        QList<QByteArray> expected { "f MEROVANE_demo_ver_1.png" };
        if (mode == ReviewSnapshot)
            expected.prepend("d tamrik-review");
        QCOMPARE(describe(files), describe(expected));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png"))).size(), QSize(960, 640));
        break;
    }
    case MotionCheck:
    case ReviewMotion:
        QVERIFY(outcome.finished);
        QVERIFY2(
            outcome.exitCode == 0 || outcome.exitCode == 2, QByteArray::number(outcome.exitCode).constData());
        QVERIFY2(outcome.elapsedMs < 15000, QByteArray::number(outcome.elapsedMs).constData());
        QCOMPARE(listing,
            describe(mode == ReviewMotion ? QList<QByteArray> { "d tamrik-review" } : QList<QByteArray> {}));
        break;
    case Review: {
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 0);
        QList<QByteArray> expected { "d tamrik-review" };
        for (const QByteArray &name : reviewFiles())
            expected << "f tamrik-review/" + name;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listing, describe(expected));
        break;
    }
    }
}

// The interactive rows' runs are judged together, beside one review, the
// first time one of them is checked.
void tst_BadInput::checkInteractive()
{
    if (m_interactiveRuns.empty()) {
        const QProcessEnvironment env = childEnvironment(m_runtimeDir.path());
        for (const CommandLine &row : commandLines()) {
            if (row.mode != Interactive)
                continue;
            InteractiveRun &run = m_interactiveRuns[row.tag];
            run.process.setWorkingDirectory(run.folder.path());
            run.process.setProcessEnvironment(env);
            startProgram(&run.process, row.arguments);
        }
        m_reviewProblem = outliveReview(&m_interactiveRuns, env);
    }
    QVERIFY2(m_reviewProblem.isEmpty(), qPrintable(m_reviewProblem));
    InteractiveRun &run = m_interactiveRuns.at(QTest::currentDataTag());
    // An interactive run stays up until its window is closed, and no mode
    // left anything behind.
    QVERIFY2(run.stayedUp,
        QByteArray("ended with " + QByteArray::number(run.process.exitCode()) + ": "
            + run.process.readAllStandardError().right(2000))
            .constData());
    const QList<QByteArray> files = listTree(run.folder.path());
    QVERIFY2(files.isEmpty(), describe(files).constData());
}

// Rows that can use their folder expect exit code 0 and the files inside it. Rows whose folder
// cannot be made or used expect exit code 3 and an empty folder column, which means that nothing
// new may appear anywhere.
void tst_BadInput::reviewFolder_data()
{
    // Separate from the value, because an unset variable and an empty one would both show as an
    // empty array.
    QTest::addColumn<bool>("setVariable");
    QTest::addColumn<QByteArray>("variable"); // relative to the temporary root unless it starts with "/"
    QTest::addColumn<QByteArray>(
        "prepared"); // "f NAME" makes a file, "d NAME" a folder, "ro NAME" a read-only mount
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("folder"); // where the files must land, relative to the root; empty: nowhere

    // Linux limits a path to 4096 bytes, so this leaves nearly 200 for the temporary root in front
    // and the file names behind. Components of 200 bytes stay below the usual limit of 255 for one
    // name.
    const QByteArray withinLimits = longPath(200, 3900);
    QTest::newRow("unset: the working folder")
        << false << QByteArray() << QByteArray() << 0 << QByteArrayLiteral("tamrik-review");
    QTest::newRow("empty: as unset") << true << QByteArray() << QByteArray() << 0
                                     << QByteArrayLiteral("tamrik-review");
    QTest::newRow("missing parents") << true << QByteArrayLiteral("a/b/c/out") << QByteArray() << 0
                                     << QByteArrayLiteral("a/b/c/out");
    QTest::newRow("existing folder reused")
        << true << QByteArrayLiteral("out") << QByteArrayLiteral("d out") << 0 << QByteArrayLiteral("out");
    QTest::newRow("spaces and Vietnamese letters")
        << true << QByteArrayLiteral("thư mục/bản xem thử ảnh") << QByteArray() << 0
        << QByteArrayLiteral("thư mục/bản xem thử ảnh");
    // The bytes 0xff and 0xfe never occur in UTF-8. The run must refuse the name and not write to
    // a folder with a changed one.
    QTest::newRow("not valid UTF-8") << true << QByteArrayLiteral("out-\xff\xfe") << QByteArray() << 3
                                     << QByteArray();
    QTest::newRow("3900 bytes long") << true << withinLimits << QByteArray() << 0 << withinLimits;
    QTest::newRow("a file where the folder should be")
        << true << QByteArrayLiteral("out") << QByteArrayLiteral("f out") << 3 << QByteArray();
    QTest::newRow("a file where a parent should be")
        << true << QByteArrayLiteral("p/out") << QByteArrayLiteral("f p") << 3 << QByteArray();
    QTest::newRow("under /proc, where nothing can be made")
        << true << QByteArrayLiteral("/proc/self/out") << QByteArray() << 3 << QByteArray();
    QTest::newRow("read-only file system")
        << true << QByteArrayLiteral("ro/out") << QByteArrayLiteral("ro ro") << 3 << QByteArray();
    // The path as a whole is short enough here; only the single name exceeds the usual 255 bytes.
    QTest::newRow("a name of 300 bytes") << true << QByteArray(300, 'n') << QByteArray() << 3 << QByteArray();
    QTest::newRow("longer than PATH_MAX") << true << longPath(200, 5000) << QByteArray() << 3 << QByteArray();
}

void tst_BadInput::reviewFolder()
{
    QFETCH(bool, setVariable);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, prepared);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, folder);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The root as bytes, so that names which are not UTF-8 can be appended without passing through
    // QString.
    const QByteArray rootPath = QFile::encodeName(root.path());
    QString mountPoint;
    if (prepared.startsWith("f ")) {
        QFile file(root.filePath(QString::fromUtf8(prepared.mid(2))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    } else if (prepared.startsWith("d ")) {
        QVERIFY(QDir(root.path()).mkpath(QString::fromUtf8(prepared.mid(2))));
        QFile old(root.filePath(QString::fromUtf8(prepared.mid(2)) + QStringLiteral("/frame-000.png")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // This text is not a picture, so the size check at the end passes only if the run has
        // replaced the file.
        old.write("an earlier run's frame");
    } else if (prepared.startsWith("ro ")) {
        // Tried out first, so that missing rights skip the row instead of failing it.
        if (!canMount())
            QSKIP("mounting a file system is not permitted here");
        mountPoint = root.filePath(QString::fromUtf8(prepared.mid(3)));
        QVERIFY(QDir().mkpath(mountPoint));
        QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                     { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("ro,size=1m"), QStringLiteral("tmpfs"), mountPoint }),
            0);
    }
    // Runs on every way out, including the return made by a failed check. It is declared after
    // root and so destroyed before it, which unmounts the file system before the folder is
    // deleted. Rows without a mount leave mountPoint empty and nothing happens.
    const auto unmount = qScopeGuard([&mountPoint] {
        if (!mountPoint.isEmpty())
            QProcess::execute(QStringLiteral("umount"), { mountPoint });
    });
    // Taken after the preparation, so the prepared entries do not count as written by the program.
    const QList<QByteArray> before = listTree(root.path());

    // The variable's bytes go in unchanged, through the shell when they are
    // not UTF-8.
    QProcess process;
    // With the variable unset or empty the output belongs in the working folder, so this must be
    // the root that is listed.
    process.setWorkingDirectory(root.path());
    process.setProcessEnvironment(childEnvironment(m_runtimeDir.path()));
    QList<QByteArray> arguments { "--tamrik-review" };
    if (setVariable) {
        // Relative values are placed below the root. An empty value stays empty, and one with a
        // leading slash, such as the /proc row, is used as it stands.
        const QByteArray value
            = variable.startsWith('/') || variable.isEmpty() ? variable : rootPath + '/' + variable;
        // The %1 is filled in by arg() before the shell sees the script. An assignment in front of
        // exec goes into the environment of the program that replaces the shell.
        const QString script
            = QStringLiteral("TAMRIK_REVIEW_OUTPUT=\"$(printf '%1')\" exec \"$0\" --tamrik-review")
                  .arg(QString::fromLatin1(printfEscaped(value)));
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments({ QStringLiteral("-c"), script, QStringLiteral(MEROVANE_EXECUTABLE) });
    } else {
        process.setProgram(QStringLiteral(MEROVANE_EXECUTABLE));
        process.setArguments({ QStringLiteral("--tamrik-review") });
    }
    process.start();
    QVERIFY(process.waitForStarted());
    QVERIFY2(process.waitForFinished(60000), "the review run did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);

    const QList<QByteArray> created = added(before, listTree(root.path()));
    QList<QByteArray> outside;
    for (const QByteArray &entry : created) {
        // Skips the type letter and the space after it.
        const QByteArray path = entry.mid(2);
        // The added slash keeps a neighbour such as "out2" from passing as part of "out". With an
        // empty folder nothing matches, so every new entry is reported as outside.
        const bool inFolder = !folder.isEmpty() && (path == folder || path.startsWith(folder + '/'));
        // Parents made on the way are allowed, but only as folders: for a/b/c/out these are a, a/b
        // and a/b/c.
        const bool parentFolder
            = entry.startsWith("d ") && !folder.isEmpty() && folder.startsWith(path + '/');
        if (!inFolder && !parentFolder)
            outside << entry;
    }
    QVERIFY2(outside.isEmpty(), "written outside the chosen folder: " + describe(outside));

    if (exitCode == 0) {
        // The full listing is used and not created, since a reused folder already held
        // frame-000.png and that file is therefore missing from created.
        const QList<QByteArray> after = listTree(root.path());
        for (const QByteArray &name : reviewFiles())
            QVERIFY2(
                after.contains("f " + folder + '/' + name), describe({ folder + '/' + name }).constData());
        // The frames are whole pictures (read back where the name is readable
        // through QString).
        if (isUtf8(folder)) {
            for (const QByteArray &name : reviewFiles()) {
                if (name.startsWith("frame-"))
                    QCOMPARE(QImage(QFile::decodeName(rootPath + '/' + folder + '/' + name)).size(),
                        QSize(960, 640));
            }
        }
    }
}

// The test opens no window itself; the launcher runs in child processes on the offscreen platform.
QTEST_GUILESS_MAIN(tst_BadInput)
#include "tst_badinput.moc"
