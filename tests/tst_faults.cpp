// Faults from outside the program, tried on the real program as a process: a
// full disk, broken or missing artwork and fonts, and the network it must
// never touch.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QProcessEnvironment childEnvironment(const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.remove(QStringLiteral("TAMRIK_REVIEW_OUTPUT"));
    return env;
}

// A tmpfs mounted for one test and unmounted with it.
class ScratchMount
{
public:
    ScratchMount(const QString &path, const QString &options)
        : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                            QStringLiteral("tmpfs"), path })
            == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { m_path });
    }
    bool isMounted() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};

bool canMount()
{
    QTemporaryDir dir;
    return ScratchMount(dir.filePath(QStringLiteral("m")), QStringLiteral("size=64k")).isMounted();
}

QStringList framesIn(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("frame-*.png") }, QDir::Files, QDir::Name);
}

// Fills a file system to its last byte.
void fill(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) { }
}

// Leaves the given number of pages of a filled file system free again.
void freePages(const QString &folder, int pages)
{
    QFile filler(folder + QStringLiteral("/filler"));
    filler.resize(qMax<qint64>(0, filler.size() - qint64(pages) * 4096));
}

// The last frame's name as a pipe, so the disk can be filled while the run
// waits to write that frame, right before the icon and the report.
class LastFramePipe
{
public:
    explicit LastFramePipe(const QString &folder)
        : m_path(folder + QStringLiteral("/frame-023.png"))
    {
        if (mkfifo(QFile::encodeName(m_path).constData(), 0644) == 0)
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~LastFramePipe()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    // Waits for the run to begin writing the frame.
    bool waitForWriter(int ms)
    {
        pollfd readable { m_fd, POLLIN, 0 };
        return ::poll(&readable, 1, ms) == 1 && (readable.revents & POLLIN);
    }

    // Takes the whole frame; the run goes on once it is read.
    bool readFrame()
    {
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(m_fd, chunk, sizeof chunk)) > 0)
            m_frame.append(chunk, int(n));
        return n == 0;
    }

    // Puts the frame in the pipe's place as a file, once there is room.
    bool putFrameInPlace()
    {
        QFile::remove(m_path);
        QFile file(m_path);
        return file.open(QIODevice::WriteOnly) && file.write(m_frame) == m_frame.size();
    }

private:
    QString m_path;
    int m_fd = -1;
    QByteArray m_frame;
};

} // namespace

class tst_Faults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDisk_data();
    void fullDisk();
    void brokenResources_data();
    void brokenResources();
    void reviewUsesNoNetwork();

private:
    QTemporaryDir m_runtimeDir;
    bool m_canMount = false;
};

void tst_Faults::initTestCase()
{
    QVERIFY(m_runtimeDir.isValid());
    m_canMount = canMount();
}

void tst_Faults::fullDisk_data()
{
    QTest::addColumn<QString>("mode"); // "--snapshot" or "--tamrik-review"
    // "tmpfs:OPTIONS", "fsize:BLOCKS" (512 bytes), "report:full", or
    // "icon:PAGES" (the disk filled at the icon but for that many pages)
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("snapshot, 64 KiB file system") << "--snapshot"
                                                  << "tmpfs:size=64k" << 1;
    QTest::newRow("snapshot, file size limit 64 KiB") << "--snapshot"
                                                      << "fsize:128" << 1;
    QTest::newRow("review, 64 KiB file system") << "--tamrik-review"
                                                << "tmpfs:size=64k" << 3;
    QTest::newRow("review, room for a few frames") << "--tamrik-review"
                                                   << "tmpfs:size=2m" << 3;
    QTest::newRow("review, file size limit 64 KiB") << "--tamrik-review"
                                                    << "fsize:128" << 3;
    QTest::newRow("review, no file left for the report") << "--tamrik-review"
                                                         << "tmpfs:size=256m,nr_inodes=27" << 4;
    QTest::newRow("review, report opened on a full disk") << "--tamrik-review"
                                                          << "report:full" << 4;
    // The icon takes two pages and the report one.
    QTest::newRow("review, disk full at the icon") << "--tamrik-review"
                                                   << "icon:0" << 4;
    QTest::newRow("review, icon cut off, room for the report") << "--tamrik-review"
                                                               << "icon:1" << 0;
}

void tst_Faults::fullDisk()
{
    QFETCH(QString, mode);
    QFETCH(QString, limit);
    QFETCH(int, exitCode);
    const bool review = mode == QLatin1String("--tamrik-review");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("out"));
    QScopedPointer<ScratchMount> mount;
    QScopedPointer<ScratchMount> fullMount;
    QString shellPrefix;
    if (limit.startsWith(QLatin1String("fsize:"))) {
        QVERIFY(QDir().mkpath(folder));
        // Writes past the limit fail with EFBIG instead of killing the process.
        shellPrefix = QStringLiteral("trap '' XFSZ; ulimit -f %1; ").arg(limit.mid(6));
    } else {
        if (!m_canMount)
            QSKIP("mounting a file system is not permitted here");
        if (limit == QLatin1String("report:full")) {
            // The report's name leads into a file system with inodes but no
            // free byte: it opens, and the write fails.
            mount.reset(new ScratchMount(folder, QStringLiteral("size=256m")));
            const QString fullFolder = root.filePath(QStringLiteral("full"));
            fullMount.reset(new ScratchMount(fullFolder, QStringLiteral("size=64k")));
            QVERIFY(fullMount->isMounted());
            fill(fullFolder);
            QVERIFY(QFile::link(
                fullFolder + QStringLiteral("/runtime.json"), folder + QStringLiteral("/runtime.json")));
        } else if (limit.startsWith(QLatin1String("icon:"))) {
            mount.reset(new ScratchMount(folder, QStringLiteral("size=64m")));
        } else {
            mount.reset(new ScratchMount(folder, limit.mid(6)));
        }
        QVERIFY(mount->isMounted());
    }
    QScopedPointer<LastFramePipe> lastFrame;
    if (limit.startsWith(QLatin1String("icon:"))) {
        lastFrame.reset(new LastFramePipe(folder));
        QVERIFY(lastFrame->isOpen());
    }

    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = childEnvironment(m_runtimeDir.path());
    if (review)
        env.insert(QStringLiteral("TAMRIK_REVIEW_OUTPUT"), folder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), shellPrefix + QStringLiteral("exec \"$0\" \"$1\""),
            QStringLiteral(MEROVANE_EXECUTABLE), mode });
    QVERIFY(process.waitForStarted());
    if (lastFrame) {
        // The run stays in the frame's write until the whole frame is read.
        QVERIFY2(lastFrame->waitForWriter(60000), "the last frame was not written");
        fill(folder);
        freePages(folder, limit.mid(5).toInt());
        QVERIFY(lastFrame->readFrame());
    }
    QVERIFY2(process.waitForFinished(60000), "the run did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QFile::remove(folder + QStringLiteral("/filler"));
    if (lastFrame)
        QVERIFY(lastFrame->putFrameInPlace());

    // Nothing is left that looks written and is not whole.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    left.removeAll(QStringLiteral("runtime.json")); // the link of the last row
    if (!review) {
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
        return;
    }
    const QStringList frames = framesIn(folder);
    QStringList broken;
    for (const QString &name : frames) {
        if (QImage(folder + QLatin1Char('/') + name).size() != QSize(960, 640))
            broken << name;
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char(' ')) + " not whole"));
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(frames.at(i), QStringLiteral("frame-%1.png").arg(i, 3, 10, QLatin1Char('0')));
    if (exitCode == 3)
        QVERIFY(frames.size() < 24);
    else
        QCOMPARE(frames.size(), 24);
    if (lastFrame) {
        QVERIFY(!QFile::exists(folder + QStringLiteral("/window-icon.png")));
        QCOMPARE(QFile::exists(folder + QStringLiteral("/runtime.json")), exitCode == 0);
        if (exitCode == 0) {
            QFile report(folder + QStringLiteral("/runtime.json"));
            QVERIFY(report.open(QIODevice::ReadOnly));
            const QJsonObject members = QJsonDocument::fromJson(report.readAll()).object();
            QCOMPARE(members.value(QStringLiteral("window_icon")), QJsonValue(true));
        }
    } else if (limit == QLatin1String("report:full")) {
        QCOMPARE(QFileInfo(root.filePath(QStringLiteral("full/runtime.json"))).size(), 0);
    } else {
        QVERIFY(!QFile::exists(folder + QStringLiteral("/runtime.json")));
    }
}

void tst_Faults::brokenResources_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("truncated artwork and icon, broken fonts")
        << QStringLiteral(MEROVANE_BROKENART_EXECUTABLE);
    QTest::newRow("no resources at all") << QStringLiteral(MEROVANE_NORESOURCES_EXECUTABLE);
}

void tst_Faults::brokenResources()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(childEnvironment(m_runtimeDir.path()));
    process.start(program, { QStringLiteral("--snapshot") });
    QVERIFY(process.waitForStarted());
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QImage picture(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png")));
    QCOMPARE(picture.size(), QSize(960, 640));
}

void tst_Faults::reviewUsesNoNetwork()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QFAIL("strace is not installed (Debian package strace; bash setup.sh test installs it)");
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("trace"));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = childEnvironment(m_runtimeDir.path());
    // LeakSanitizer cannot run under ptrace; the other checks still do.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(strace,
        { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
            QStringLiteral("trace=socket,connect,bind,sendto,sendmsg"), QStringLiteral("-o"), log,
            QStringLiteral(MEROVANE_EXECUTABLE), QStringLiteral("--tamrik-review") });
    QVERIFY(process.waitForStarted());
    QVERIFY(process.waitForFinished(90000));
    const QByteArray errors = process.readAllStandardError();
    if (errors.contains("PTRACE_TRACEME") || errors.contains("ptrace(PTRACE"))
        QSKIP("tracing processes is not permitted here (the process_tracing test shows it as skipped)");
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("tamrik-review/runtime.json"))));

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList calls = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // No internet stream socket, and nothing addressed to an internet
    // address; local connections only to the X display, the C library's
    // name-service cache and the D-Bus system bus. (Qt's network bearer
    // plugins, which WebKit's network access brings in, open internet
    // datagram sockets only to ask the kernel about interfaces.)
    const QRegularExpression internet(
        QStringLiteral("socket\\(AF_INET6?, SOCK_STREAM|sa_family=AF_INET6?[,}]"));
    const QRegularExpression connect(QStringLiteral("connect\\(\\d+, \\{sa_family=(\\w+)(.*)"));
    const QRegularExpression local(QStringLiteral(
        "sun_path=@?\"(/tmp/\\.X11-unix/X\\d+|/var/run/nscd/socket|/run/dbus/system_bus_socket)\""));
    QStringList offending;
    for (const QString &call : calls) {
        if (internet.match(call).hasMatch())
            offending << call;
        const QRegularExpressionMatch match = connect.match(call);
        if (match.hasMatch()
            && (match.captured(1) != QLatin1String("AF_UNIX") || !local.match(call).hasMatch()))
            offending << call;
    }
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_Faults)
#include "tst_faults.moc"
