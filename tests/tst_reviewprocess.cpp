/*
 * Runs the real program as a child process and judges it from outside: by its exit code, the files
 * it leaves behind and the content of its pictures and report. Most tests prepare a temporary
 * folder, pass it through runInFolder and then compare the sorted listing from files() with an
 * expected list before opening single files. The near misses of the switch go another way: their
 * programs keep running, so they are started together once and their outcome is kept in members
 * that the rows share. The helpers return lists in name order, so that listings can be compared
 * directly.
 */
#include "pngcheck.h"
#include "programprocess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char kOutputVariable[] = "TAMRIK_REVIEW_OUTPUT";
// Tells "leave the variable out" apart from an empty value, which is a case of its own in
// outputFolder_data.
const char kUnset[] = "<unset>";

// The real program in a folder, with the review's variable set to the value
// given, or removed.
int runInFolder(const QString &folder, const QStringList &arguments, const QString &output = kUnset)
{
    QProcessEnvironment env = programEnvironment();
    if (output != QLatin1String(kUnset))
        env.insert(QLatin1String(kOutputVariable), output);
    // The callers compare this result with the exit code they expect.
    return runProgram(folder, arguments, env);
}

// A file that cannot be opened gives an empty array instead of an error, so it shows up only in
// what the caller compares.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The padding to three digits makes name order the same as number order: a count of 24 gives
// frame-000.png to frame-023.png, as QDir::Name sorts them.
QStringList frameNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("frame-%1.png").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// Folders and hidden files are not listed. QDir::System adds entries that are not plain files,
// such as devices and links that lead nowhere. A folder standing in the place of runtime.json or a
// frame is therefore missing from the result, and the expected lists leave it out too.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
}

void makeFolder(const QString &path)
{
    // mkpath also makes missing parents and succeeds if the folder is already there. A failed
    // QVERIFY marks the test as failed but returns only from this helper, so the caller goes on.
    QVERIFY(QDir().mkpath(path));
}

void writeFile(const QString &path, const QByteArray &content)
{
    // WriteOnly empties an existing file first. The file is closed when the function returns, so
    // the content is on disk before the program is started.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// One element that is not a string replaces the whole list by a marker, so that it cannot be
// overlooked among the others. A value that is not an array gives an empty list.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        if (!element.isString())
            return { QStringLiteral("<not a string>") };
        list.append(element.toString());
    }
    return list;
}

// Near misses of the review's switch, each with its row's tag.
QList<QPair<QByteArray, QString>> unrecognisedSwitches()
{
    // The tags are also the keys of m_interactiveRuns, because the data function and the start of
    // the programs both read this list. They must differ from each other, or two rows would share
    // one entry.
    return {
        { "mixed case", QStringLiteral("--Tamrik-review") },
        { "text appended", QStringLiteral("--tamrik-review=1") },
        { "no hyphens", QStringLiteral("tamrik-review") },
        { "inside a longer argument", QStringLiteral("x--tamrik-review") },
    };
}

// The complete set of files of a review that ended with its report.
QStringList completeOutput()
{
    // 27 names, already in the order files() returns: the 24 frames, then r, s and w. An addition
    // must keep that order.
    return frameNames(24) << QStringLiteral("runtime.json") << QStringLiteral("snapshot.png")
                          << QStringLiteral("window-icon.png");
}

} // namespace

class tst_ReviewProcess : public QObject
{
    Q_OBJECT

private slots:
    void fullReview();
    void outputFolder_data();
    void outputFolder();
    void failures_data();
    void failures();
    void withOtherSwitches_data();
    void withOtherSwitches();
    void unrecognisedSwitch_data();
    void unrecognisedSwitch();

private:
    // Keyed by row tag, filled by the first row of unrecognisedSwitch and read by the later ones.
    // The entries live as long as the test object, so each run's folder can still be inspected
    // when its row comes up.
    std::map<QByteArray, InteractiveRun> m_interactiveRuns;
    // What outliveReview returned, empty if nothing went wrong. It is kept because each row checks
    // it, not just the one that made the call.
    QString m_reviewProblem;
};

void tst_ReviewProcess::fullReview()
{
    QTemporaryDir dir;
    // Neither "fresh" nor "review" exists yet, so the program has to make the parent folder as
    // well.
    const QString output = dir.filePath(QStringLiteral("fresh/review"));
    QCOMPARE(runInFolder(dir.path(), { QStringLiteral("--tamrik-review") }, output), 0);
    QCOMPARE(files(output), completeOutput());

    QStringList pictures;
    for (const QString &name : frameNames(24)) {
        const QString path = output + QLatin1Char('/') + name;
        const QImage frame(path);
        QCOMPARE(frame.size(), QSize(960, 640));
        // The picture must come back with an alpha channel, or the corner check below would say
        // nothing about the window's shape.
        QCOMPARE(frame.format(), QImage::Format_ARGB32);
        // The window's shape: see-through corners.
        QCOMPARE(qAlpha(frame.pixel(0, 0)), 0);
        // The same ceiling that launcherFrames in tst_review.cpp sets for an encoded frame.
        QVERIFY2(QFileInfo(path).size() <= 412000, qPrintable(name));
        pictures << path;
    }
    pictures << output + QStringLiteral("/snapshot.png");
    // All 25 pictures go into one call, and an empty text means that no problem was found.
    const QString problems = pngcheckProblems(pictures);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QByteArray firstFrame = readAll(output + QStringLiteral("/frame-000.png"));
    // The snapshot is the first frame byte for byte, not merely an equal picture. Both files are
    // known to exist from the listing above, so two empty arrays cannot match here.
    QCOMPARE(readAll(output + QStringLiteral("/snapshot.png")), firstFrame);
    QCOMPARE(QImage(output + QStringLiteral("/window-icon.png")).size(), QSize(64, 64));

    // The raw bytes are looked at before parsing, because a parser accepts other layouts and turns
    // escapes back into letters.
    const QByteArray text = readAll(output + QStringLiteral("/runtime.json"));
    QVERIFY(text.startsWith("{\n"));
    QVERIFY(text.endsWith("\n}\n"));
    QVERIFY(!text.contains('\r'));
    // Vietnamese stands in its own letters, not as escapes.
    QVERIFY(text.contains(QStringLiteral("\"Bắt Đầu\"").toUtf8()));
    // The literal is a backslash followed by u, the start of a JSON escape.
    QVERIFY(!text.contains("\\u"));

    // The order has to be read from the text, since QJsonObject sorts its keys itself and would
    // hide a wrong order.
    QStringList keysInFileOrder;
    // Exactly four spaces before the quote select the members of the outermost object. A line such
    // as four spaces and "frames": 24 gives frames, while an array element, indented by eight, has
    // a space where the quote must be.
    const QRegularExpression member(
        QStringLiteral("^    \"([a-z_]+)\": "), QRegularExpression::MultilineOption);
    for (auto it = member.globalMatch(QString::fromUtf8(text)); it.hasNext();)
        keysInFileOrder << it.next().captured(1);
    QCOMPARE(keysInFileOrder,
        QStringList({ QStringLiteral("background_animated"), QStringLiteral("background_unique_frames"),
            QStringLiteral("font_families"), QStringLiteral("font_missing"), QStringLiteral("font_ok"),
            QStringLiteral("frames"), QStringLiteral("news_ok"), QStringLiteral("news_snippet"),
            QStringLiteral("visible_texts"), QStringLiteral("window_icon") }));

    QJsonParseError error;
    // Text that does not parse gives an empty object; the error compared next tells why.
    const QJsonObject report = QJsonDocument::fromJson(text, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(report.size(), 10);
    QCOMPARE(report.value(QStringLiteral("frames")), QJsonValue(24));
    QCOMPARE(report.value(QStringLiteral("window_icon")), QJsonValue(true));
    QCOMPARE(report.value(QStringLiteral("font_ok")), QJsonValue(true));
    QCOMPARE(strings(report.value(QStringLiteral("font_missing"))), QStringList());
    const QStringList families = strings(report.value(QStringLiteral("font_families")));
    QVERIFY(!families.isEmpty());
    QVERIFY(!families.contains(QStringLiteral("<not a string>")));
    QCOMPARE(report.value(QStringLiteral("news_ok")), QJsonValue(true));
    QVERIFY(report.value(QStringLiteral("news_snippet")).toString().startsWith(QStringLiteral("08/11")));

    // The sparks and the sweep make the background differ frame to frame,
    // and the motion check sees the same.
    const QJsonValue unique = report.value(QStringLiteral("background_unique_frames"));
    QVERIFY(unique.isDouble());
    // A count of 1 would mean that no background differed from another, and 24 is the number of
    // frames. toInt() gives 0 for a value that is not a whole number, which fails as well.
    QVERIFY(unique.toInt() > 1 && unique.toInt() <= 24);
    QCOMPARE(report.value(QStringLiteral("background_animated")), QJsonValue(true));
    QCOMPARE(runInFolder(dir.path(), { QStringLiteral("--check-motion") }), 0);

    // The launcher's visible buttons in walk order (the status lines and the
    // news may stand between them); the hidden ones are left out.
    const QStringList texts = strings(report.value(QStringLiteral("visible_texts")));
    const QStringList buttons = { QStringLiteral("Bắt Đầu"), QStringLiteral("Chạy Lại"), QStringLiteral("×"),
        QStringLiteral("−"), QStringLiteral("Auto Train"), QStringLiteral("CỬA SỔ GAME LỚN"),
        QStringLiteral("CỬA SỔ GAME NHỎ"), QStringLiteral("Cấu Hình"), QStringLiteral("Auto PK") };
    // Each search starts just after the previous hit, so other texts may stand in between but the
    // order must hold. The first button is found at 1, so the search goes on from 2, passes the
    // status line there and finds the second button at 3. A missing or misplaced button gives -1.
    int from = 0;
    for (const QString &button : buttons) {
        const int at = texts.indexOf(button, from);
        QVERIFY2(at >= 0, qPrintable(button + QStringLiteral(" in ") + texts.join(QStringLiteral(" | "))));
        from = at + 1;
    }
    // contains() compares whole entries, so the same words inside a longer text, such as the news,
    // would not count.
    QVERIFY(!texts.contains(QStringLiteral("Hiện tại")));
    QVERIFY(!texts.contains(QStringLiteral("Toàn bộ")));
    QVERIFY(!texts.contains(QString()));
    const QString snippet = report.value(QStringLiteral("news_snippet")).toString();
    QVERIFY(snippet.size() <= 120);

    // About 900 ms in, the simulated update is still connecting: the two
    // status lines, and the news list as one text, stand among the buttons.
    QCOMPARE(texts.size(), 12);
    // Twelve is nine buttons, two status lines and the news. With these three at 0, 2 and 5, the
    // buttons take 1, 3, 4 and 6 to 11.
    QCOMPARE(texts.at(0), QStringLiteral("Đang kiểm tra phiên bản client"));
    QCOMPARE(texts.at(2), QStringLiteral("Đang kết nối máy chủ cập nhật…"));
    for (const QString &headline :
        { QStringLiteral("Khai mở tính năng Liên Đấu"), QStringLiteral("Lịch Công Thành Chiến tuần này"),
            QStringLiteral("Quà tặng tân thủ"), QStringLiteral("Hướng dẫn tải và cài đặt") })
        QVERIFY2(texts.at(5).contains(headline), qPrintable(texts.at(5)));
    // The snippet is the beginning of the same news text, so the report's two views of the news
    // must agree.
    QVERIFY(texts.at(5).startsWith(snippet));
}

void tst_ReviewProcess::outputFolder_data()
{
    QTest::addColumn<QString>("value"); // of the variable, "<dir>" standing for the working folder
    QTest::addColumn<QString>("folder"); // where the files must be, relative to the working folder
    QTest::newRow("unset") << QString(kUnset) << QStringLiteral("tamrik-review");
    // An empty value is taken as unset, not as the root of the file system.
    QTest::newRow("empty") << QString() << QStringLiteral("tamrik-review");
    QTest::newRow("relative") << QStringLiteral("runs/one") << QStringLiteral("runs/one");
    // The temporary folder is made anew for each row inside the test, so the data can only hold a
    // marker for it.
    QTest::newRow("reused") << QStringLiteral("<dir>/old") << QStringLiteral("old");
}

void tst_ReviewProcess::outputFolder()
{
    QFETCH(QString, value);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    value.replace(QStringLiteral("<dir>"), dir.path());
    const QString output = dir.filePath(folder);

    // Wrapped in a QByteArray so that the characters are compared, not two pointers.
    const bool reused = QByteArray(QTest::currentDataTag()) == "reused";
    if (reused) {
        makeFolder(output);
        writeFile(output + QStringLiteral("/notes.txt"), "kept");
        // A shorter report written over this without emptying the file would leave "stale" behind
        // its end. The text would then not parse, and the frames value compared below would be
        // missing.
        writeFile(output + QStringLiteral("/runtime.json"), QByteArray(8192, ' ') + "stale");
        // Not a picture, so the size check below passes only if the program replaced it.
        writeFile(output + QStringLiteral("/frame-000.png"), "stale");
    }
    // Compared before and after the run, because the machine may have such a file already.
    const bool rootHadReport = QFile::exists(QStringLiteral("/runtime.json"));

    QCOMPARE(runInFolder(dir.path(), { QStringLiteral("--tamrik-review") }, value), 0);
    QStringList expected = completeOutput();
    // "notes.txt" sorts between the frames and runtime.json, so it is inserted there and not
    // appended.
    if (reused)
        expected.insert(expected.indexOf(QStringLiteral("runtime.json")), QStringLiteral("notes.txt"));
    QCOMPARE(files(output), expected);
    QCOMPARE(QJsonDocument::fromJson(readAll(output + QStringLiteral("/runtime.json")))
                 .object()
                 .value(QStringLiteral("frames")),
        QJsonValue(24));
    QCOMPARE(QImage(output + QStringLiteral("/frame-000.png")).size(), QSize(960, 640));
    if (reused)
        QCOMPARE(readAll(output + QStringLiteral("/notes.txt")), QByteArray("kept"));
    QCOMPARE(QFile::exists(QStringLiteral("/runtime.json")), rootHadReport);
}

void tst_ReviewProcess::failures_data()
{
    // The word names the obstacle that failures() builds before the run. In these rows the code is
    // 3 when the folder or a frame cannot be written and 4 when only the report cannot.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("expectedCode");
    QTest::addColumn<QStringList>("expectedFiles");

    // For the row with a folder in the report's place: files() does not list folders, so
    // runtime.json is missing although something of that name exists.
    QStringList withoutReport = completeOutput();
    withoutReport.removeOne(QStringLiteral("runtime.json"));
    // Root ignores permission bits; /proc takes no new folder from anyone.
    QTest::newRow("folder cannot be made") << QStringLiteral("proc") << 3 << QStringList();
    QTest::newRow("report is a folder") << QStringLiteral("report folder") << 4 << withoutReport;
    // The link to the full disk stays, unwritten.
    QTest::newRow("report on a full disk") << QStringLiteral("report full") << 4 << completeOutput();
    // Six names, not five: frames 0 to 4 are saved, and frame-005.png is the link itself, which is
    // still listed. The run ends there, without a report or an icon.
    QTest::newRow("frame 5 on a full disk")
        << QStringLiteral("frame full") << 3 << (frameNames(6) << QStringLiteral("snapshot.png"));
    // An earlier run's report must not pass for this run's; other files stay.
    QTest::newRow("earlier report, first frame fails")
        << QStringLiteral("earlier report") << 3 << QStringList { QStringLiteral("notes.txt") };
    // A link is not our file: neither it nor what it points at is touched.
    QTest::newRow("earlier report a link, first frame fails")
        << QStringLiteral("earlier report link") << 3
        << QStringList { QStringLiteral("notes.txt"), QStringLiteral("runtime.json") };
}

void tst_ReviewProcess::failures()
{
    QFETCH(QString, setUp);
    QFETCH(int, expectedCode);
    QFETCH(QStringList, expectedFiles);
    QTemporaryDir dir;
    QString output = dir.filePath(QStringLiteral("out"));
    if (setUp == QLatin1String("proc")) {
        output = QStringLiteral("/proc/self/tamrik-review-test");
    } else {
        // The folder is made here and not left to the program, because the obstacles must be
        // inside it before the run starts.
        makeFolder(output);
        if (setUp == QLatin1String("report folder"))
            makeFolder(output + QStringLiteral("/runtime.json"));
        // /dev/full opens, and every write to it fails as on a full disk.
        if (setUp == QLatin1String("report full"))
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), output + QStringLiteral("/runtime.json")));
        if (setUp == QLatin1String("frame full"))
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), output + QStringLiteral("/frame-005.png")));
        // Matches both rows with an earlier report; the ending "link" then decides whether
        // runtime.json is a link or a plain file.
        if (setUp.startsWith(QLatin1String("earlier report"))) {
            writeFile(output + QStringLiteral("/notes.txt"), "kept");
            // A folder in the first frame's place: that frame cannot be saved.
            makeFolder(output + QStringLiteral("/frame-000.png"));
            if (setUp.endsWith(QLatin1String("link"))) {
                // The target lies outside the output folder, so it does not appear in the listing,
                // and its content can be compared after the run.
                writeFile(dir.filePath(QStringLiteral("elsewhere.json")), "{}\n");
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere.json")),
                    output + QStringLiteral("/runtime.json")));
            } else {
                // It looks like the report of a complete run. The expected list lacks
                // runtime.json, so the program has to remove it even though its own run fails.
                writeFile(output + QStringLiteral("/runtime.json"), "{\n    \"frames\": 24\n}\n");
            }
        }
    }

    QCOMPARE(runInFolder(dir.path(), { QStringLiteral("--tamrik-review") }, output), expectedCode);
    // A folder that does not exist lists as empty, which is what the /proc row expects.
    QCOMPARE(files(output), expectedFiles);
    if (setUp == QLatin1String("proc"))
        QVERIFY(!QFileInfo::exists(output));
    if (setUp == QLatin1String("report folder"))
        QVERIFY(QDir(output + QStringLiteral("/runtime.json")).isEmpty());
    if (setUp.startsWith(QLatin1String("earlier report"))) {
        QCOMPARE(readAll(output + QStringLiteral("/notes.txt")), QByteArray("kept"));
        QVERIFY(QDir(output + QStringLiteral("/frame-000.png")).isEmpty());
    }
    if (setUp == QLatin1String("earlier report link")) {
        QVERIFY(QFileInfo(output + QStringLiteral("/runtime.json")).isSymLink());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("elsewhere.json"))), QByteArray("{}\n"));
    }
    if (setUp == QLatin1String("frame full")) {
        // The frames before the obstacle must be whole pictures, not just names in the listing.
        for (const QString &name : frameNames(5))
            QCOMPARE(QImage(output + QLatin1Char('/') + name).size(), QSize(960, 640));
    }
}

void tst_ReviewProcess::withOtherSwitches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("snapshotWritten");
    QTest::newRow("with --snapshot") << QStringList { QStringLiteral("--tamrik-review"),
        QStringLiteral("--snapshot") }
                                     << true;
    QTest::newRow("with --check-motion")
        << QStringList { QStringLiteral("--check-motion"), QStringLiteral("--tamrik-review") } << false;
    // With both switches no snapshot is expected, even though --snapshot comes first.
    QTest::newRow("with both") << QStringList { QStringLiteral("--snapshot"),
        QStringLiteral("--tamrik-review"), QStringLiteral("--check-motion") }
                               << false;
}

void tst_ReviewProcess::withOtherSwitches()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, snapshotWritten);
    QTemporaryDir dir;
    // Both possible endings are 0: the snapshot saved, or the motion check
    // seeing the overlay move.
    const int expectedCode = 0;

    // No output value is given, so the review's folder is the default one inside the working
    // folder.
    QCOMPARE(runInFolder(dir.path(), arguments), expectedCode);
    // The review object was made and its folder created before the entry
    // chose the mode; its start never came.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("tamrik-review"))).isDir());
    QCOMPARE(files(dir.filePath(QStringLiteral("tamrik-review"))), QStringList());
    // files() leaves out folders, so tamrik-review itself does not appear in this listing.
    QCOMPARE(files(dir.path()),
        snapshotWritten ? QStringList { QStringLiteral("MEROVANE_demo_ver_1.png") } : QStringList());
    if (snapshotWritten)
        QCOMPARE(QImage(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png"))).size(), QSize(960, 640));
}

void tst_ReviewProcess::unrecognisedSwitch_data()
{
    QTest::addColumn<QString>("argument");
    for (const auto &row : unrecognisedSwitches())
        QTest::newRow(row.first.constData()) << row.second;
}

// Whichever row comes first starts one program for each near miss and has them all judged. The
// later rows find the map filled and only read their own entry, so the rows do not depend on their
// order, and a single row can be run alone.
void tst_ReviewProcess::unrecognisedSwitch()
{
    QFETCH(QString, argument);
    // The rows' runs are judged together, beside one review.
    if (m_interactiveRuns.empty()) {
        for (const auto &row : unrecognisedSwitches()) {
            // The entry is made in place and worked on by reference; a std::map does not move its
            // elements when others are added.
            InteractiveRun &run = m_interactiveRuns[row.first];
            // Each program gets a folder of its own, so anything left behind can be put down to
            // one switch.
            run.process.setWorkingDirectory(run.folder.path());
            run.process.setProcessEnvironment(programEnvironment());
            run.process.start(QStringLiteral(MEROVANE_EXECUTABLE), { row.second });
        }
        m_reviewProblem = outliveReview(&m_interactiveRuns, programEnvironment());
    }
    QVERIFY2(m_reviewProblem.isEmpty(), qPrintable(m_reviewProblem));
    const InteractiveRun &run = m_interactiveRuns.at(QTest::currentDataTag());
    // Makes sure that the entry found under this tag was started with this row's argument.
    QCOMPARE(run.process.arguments(), QStringList { argument });
    // An interactive run stays up, and no mode left anything behind: no
    // review folder, no snapshot.
    QVERIFY2(run.stayedUp, qPrintable(QStringLiteral("ended with %1").arg(run.process.exitCode())));
    // Unlike files(), QDir::isEmpty() counts folders too, so an empty review folder would also
    // fail here.
    QVERIFY(QDir(run.folder.path()).isEmpty());
}

QTEST_MAIN(tst_ReviewProcess)
#include "tst_reviewprocess.moc"
