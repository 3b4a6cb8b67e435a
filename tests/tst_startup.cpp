#include "demowindow.h"
#include "eventcounter.h"
#include "programprocess.h"
#include "startup.h"
#include "ui_updater.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Gives the form's window title another text, so that the title the entry
// sets afterwards can be told from the form's.
class FormTitleTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "Updater") == 0 && qstrcmp(sourceText, "Merovane") == 0)
            return QStringLiteral("Merovane (form)");
        return QString();
    }
};

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowAfterStartUp();
    void snapshotNumbering_data();
    void snapshotNumbering();
    void snapshotPicture();
    void snapshotIntoUnwritableFolder();
};

void tst_Startup::initTestCase()
{
    registerApplicationFonts();
}

void tst_Startup::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Startup::windowAfterStartUp()
{
    FormTitleTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    DemoWindow window;
    EventCounter iconChanges(QEvent::WindowIconChange);
    window.installEventFilter(&iconChanges);
    Ui_Updater ui;
    QLabel *background = buildLauncher(&window, &ui);
    QVERIFY(background);
    // The form's title went through the translator; the entry's own title
    // replaced it. The entry gave the icon again after the form had. (Its
    // check of the large size repeats the form's and leaves no trace.)
    QCOMPARE(QCoreApplication::translate("Updater", "Merovane"), QStringLiteral("Merovane (form)"));
    QCOMPARE(iconChanges.count, 2);
    QCOMPARE(background->objectName(), QStringLiteral("merovaneFrame"));

    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(window.objectName(), QStringLiteral("Updater"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Merovane"));
    QCOMPARE(window.size(), QSize(960, 640));
    QVERIFY(ui.rbtnResolution1024->isChecked());
    QVERIFY(!ui.rbtnResolution800->isChecked());

    const QImage expected
        = QImage(QStringLiteral(":/theme/icon.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!expected.isNull());
    const QImage icon
        = window.windowIcon().pixmap(256, 256).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(icon, expected);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Merovane"));
}

void tst_Startup::snapshotNumbering_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty folder") << QList<int> {} << 1;
    QTest::newRow("after the first") << QList<int> { 1 } << 2;
    QTest::newRow("fills a gap") << QList<int> { 1, 3 } << 2;
    QTest::newRow("two digits, no leading zero") << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9 } << 10;
    QTest::newRow("a zero-padded name is another name") << QList<int> {} << 1;
}

void tst_Startup::snapshotNumbering()
{
    QFETCH(QList<int>, present);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int n : present)
        touch(dir.filePath(QStringLiteral("MEROVANE_demo_ver_%1.png").arg(n)));
    if (QByteArray(QTest::currentDataTag()).startsWith("a zero-padded"))
        touch(dir.filePath(QStringLiteral("MEROVANE_demo_ver_01.png")));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    QCOMPARE(runProgram(dir.path(), { QStringLiteral("--snapshot") }), 0);

    const QString name = QStringLiteral("MEROVANE_demo_ver_%1.png").arg(expected);
    QStringList after = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY2(after.contains(name), qPrintable(after.join(QLatin1Char(' '))));
    const QImage picture(dir.filePath(name));
    QCOMPARE(picture.size(), QSize(960, 640));
}

void tst_Startup::snapshotPicture()
{
    QTemporaryDir dir;
    QCOMPARE(runProgram(
                 dir.path(), { QStringLiteral("first"), QStringLiteral("--snapshot"), QStringLiteral("x") }),
        0);
    const QImage picture = QImage(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png")))
                               .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(960, 640));
    QVERIFY(picture.hasAlphaChannel());
    // The window's shape: see-through corners, an opaque body.
    for (const QPoint corner : { QPoint(0, 0), QPoint(959, 0), QPoint(0, 639), QPoint(959, 639) })
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    QCOMPARE(qAlpha(picture.pixel(480, 527)), 255);

    // The total bar at 32 over the first stage's two status lines, drawn as
    // the launcher draws them; no spark or sweep reaches this band.
    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(buildLauncher(&window, &ui));
    const auto timers = window.findChildren<QTimer *>();
    for (QTimer *timer : timers) {
        if (timer->property("tamrikDemoProgress").toBool())
            timer->stop();
    }
    QCOMPARE(ui.lblUpdateMsg1->text(), QStringLiteral("Đang kết nối máy chủ cập nhật…"));
    QCOMPARE(ui.lblUpdateMsg2->text(), QStringLiteral("Đang kiểm tra phiên bản client"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ui.downloadProgress_Total->setValue(32);
    const QRect band = ui.downloadProgress_Total->geometry().united(ui.lblUpdateMsg2->geometry());
    const QImage expected = window.grab().toImage().convertToFormat(QImage::Format_ARGB32).copy(band);
    QCOMPARE(picture.copy(band), expected);
}

void tst_Startup::snapshotIntoUnwritableFolder()
{
    // The child starts in its own /proc entry, which takes no new file from
    // anyone, root included: the save cannot even open its file. (What a
    // save that fails half-way leaves behind is the fault tests' concern.)
    QCOMPARE(runProgram(
                 QStringLiteral("/proc/self"), { QStringLiteral("--snapshot") }, programEnvironment(), 20000),
        1);
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
