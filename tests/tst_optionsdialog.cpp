// Deliver QTest's mouse events through the window system layer, as real
// input arrives, so the main window's drag filter sees them.
#define QTEST_QPA_MOUSE_HANDLING

#include "demowindow.h"
#include "eventcounter.h"
#include "launcherpreviewmotion.h"
#include "startup.h"
#include "ui_updater.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// contents() compares this with the dialog's own sheet character by character, spaces included, so
// a change to the dialog's styling has to be repeated here.
const QString kStyleSheet
    = QStringLiteral("QDialog{background:#182426;} QLabel,QCheckBox{color:#ecdbb2;padding:8px;} "
                     "QPushButton{padding:10px;background:#b98c42;color:#181a16;}");

// Hidden dialogs are skipped, so a null result means that no dialog is showing, even if a closed
// one has yet to be deleted. A dialog with a parent is found too, since it is still a window of
// its own.
QDialog *openDialog()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// What one opening of the dialog showed.
struct Seen
{
    // Stays false when the click brought up no dialog. The fields below then hold just their
    // defaults, so the tests check this one first.
    bool opened = false;
    QString title;
    QWidget *parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowType type = Qt::Widget;
    QString styleSheet;
    bool verticalLayout = false;
    QStringList classes;
    QStringList texts;
    // The check boxes' states in layout order, read before the test touches them.
    QList<bool> checked;
    // Starts as true so that a dialog without a push button fails the check in contents() instead
    // of passing it unseen.
    bool buttonThemed = true;
};

// The main window as the entry builds it, shown.
struct Launcher
{
    DemoWindow window;
    Ui_Updater ui;
    QLabel *background = nullptr;
    bool ready = false;

    // Leaves ready false both when the launcher cannot be built and when its window is not exposed
    // in time. A test has to verify ready before it uses ui or background, which may be null
    // otherwise.
    Launcher()
    {
        registerApplicationFonts();
        background = buildLauncher(&window, &ui);
        if (!background)
            return;
        window.move(0, 0);
        window.show();
        ready = QTest::qWaitForWindowExposed(&window);
    }

    // The simulated update's timer, found as the review finds it.
    QTimer *progressTimer() const
    {
        // A timer without the property yields an invalid QVariant, which converts to false, so
        // untagged timers are passed over. The result is null when no timer carries the tag.
        const auto timers = window.findChildren<QTimer *>();
        const auto found = std::find_if(timers.cbegin(), timers.cend(),
            [](QTimer *timer) { return timer->property("tamrikDemoProgress").toBool(); });
        return found == timers.cend() ? nullptr : *found;
    }

    // Opens the dialog with a real click on the options button, runs drive
    // inside its event loop and closes it afterwards if drive left it open.
    // Returns what the dialog showed when it opened.
    Seen open(const std::function<void(QDialog *)> &drive)
    {
        Seen seen;
        // Queued before the click because the click does not return while the dialog's event loop
        // runs; the timer fires inside that loop. The lambda holds seen and drive by reference,
        // which works because open() is still on the stack then.
        QTimer::singleShot(0, [&] {
            QDialog *dialog = openDialog();
            if (!dialog)
                return;
            seen.opened = true;
            seen.title = dialog->windowTitle();
            seen.parent = dialog->parentWidget();
            seen.modality = dialog->windowModality();
            seen.type = dialog->windowType();
            seen.styleSheet = dialog->styleSheet();
            seen.verticalLayout = qobject_cast<QVBoxLayout *>(dialog->layout());
            // Without a layout the loop does not run and the lists stay empty, so the comparisons
            // in contents() fail rather than the test crashing.
            for (int i = 0; dialog->layout() && i < dialog->layout()->count(); ++i) {
                QWidget *widget = dialog->layout()->itemAt(i)->widget();
                seen.classes << QString::fromLatin1(widget->metaObject()->className());
                if (auto *label = qobject_cast<QLabel *>(widget))
                    seen.texts << label->text();
                // Covers check boxes and push buttons alike, so texts follows the layout from top
                // to bottom; checked takes the check boxes alone.
                if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                    seen.texts << button->text();
                    if (qobject_cast<QCheckBox *>(button))
                        seen.checked << button->isChecked();
                }
                // Looks at what was set on the button itself: styleSheet() does not return the
                // rules it inherits from the dialog. One of the three signs is enough to count as
                // themed.
                if (auto *push = qobject_cast<QPushButton *>(widget))
                    seen.buttonThemed = !push->styleSheet().isEmpty() || !push->toolTip().isEmpty()
                        || push->testAttribute(Qt::WA_SetCursor);
            }
            // Runs after the fields are filled, so clicks made by drive do not change what is
            // returned.
            drive(dialog);
            // If drive has closed the dialog, openDialog() no longer finds it and nothing is done
            // twice. If it is still open, done() ends its event loop; without that the click below
            // would not come back.
            if (openDialog() == dialog)
                dialog->done(QDialog::Rejected);
        });
        QTest::mouseClick(
            ui.btnOpenConfigDlg, Qt::LeftButton, Qt::NoModifier, ui.btnOpenConfigDlg->rect().center());
        return seen;
    }
};

// Finds a widget by its exact visible text, so a reworded label gives null here. Callers have to
// check for that.
template <typename T> T *dialogChild(QDialog *dialog, const QString &text)
{
    const auto children = dialog->findChildren<T *>();
    for (T *child : children) {
        if (child->text() == text)
            return child;
    }
    return nullptr;
}

} // namespace

class tst_OptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void contents();
    void closingKeepsNothing_data();
    void closingKeepsNothing();
    void pressOnDialogDoesNotMoveWindow();
    void timersRunBehindDialog();
    void simulatedUpdateGoesOnBehindDialog();
};

// Runs after each test function and data row, when the test's local Launcher is already destroyed.
// It retries while processing events, which gives late deletions time to finish before the next
// test looks for dialogs.
void tst_OptionsDialog::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_OptionsDialog::contents()
{
    Launcher launcher;
    QVERIFY(launcher.ready);
    // The empty drive leaves the dialog open, and open() then rejects it.
    const Seen seen = launcher.open([](QDialog *) {});
    QVERIFY(seen.opened);
    QCOMPARE(seen.title, QStringLiteral("Tùy chọn · Demo"));
    QCOMPARE(seen.parent, &launcher.window);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.type, Qt::Dialog);
    QCOMPARE(seen.styleSheet, kStyleSheet);
    QVERIFY(seen.verticalLayout);
    QCOMPARE(seen.classes, QStringList({ "QLabel", "QCheckBox", "QCheckBox", "QLabel", "QPushButton" }));
    QCOMPARE(seen.texts,
        QStringList({ QStringLiteral("THIẾT LẬP TRÌNH DIỄN"), QStringLiteral("Âm thanh giao diện"),
            QStringLiteral("Tự động vào game sau cập nhật"),
            QStringLiteral("Các tùy chọn chỉ minh họa, không ghi cấu hình game."),
            QStringLiteral("Đồng ý") }));
    QCOMPARE(seen.checked, QList<bool>({ true, false }));
    // The launcher's button theme was given before the dialog existed.
    QVERIFY(!seen.buttonThemed);
    // Nothing of the dialog outlives its opening.
    QVERIFY(launcher.window.findChildren<QDialog *>().isEmpty());
}

void tst_OptionsDialog::closingKeepsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Đồng ý") << QStringLiteral("agree");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close control") << QStringLiteral("close");
}

// Flips both check boxes, closes the dialog in the row's way and opens it again, expecting the
// starting states and an unchanged main window.
void tst_OptionsDialog::closingKeepsNothing()
{
    QFETCH(QString, how);
    Launcher launcher;
    QVERIFY(launcher.ready);
    const QPoint windowPos = launcher.window.pos();
    const QString title = launcher.window.windowTitle();

    bool toggled = false;
    // Neither Rejected (0) nor Accepted (1), so a dialog that never reported its end fails the
    // comparison below.
    int result = -1;
    const Seen first = launcher.open([&](QDialog *dialog) {
        QCheckBox *sounds = dialogChild<QCheckBox>(dialog, QStringLiteral("Âm thanh giao diện"));
        QCheckBox *enterGame
            = dialogChild<QCheckBox>(dialog, QStringLiteral("Tự động vào game sau cập nhật"));
        QPushButton *agree = dialogChild<QPushButton>(dialog, QStringLiteral("Đồng ý"));
        // Returning early leaves toggled false, which the check after open() turns into a failure.
        if (!sounds || !enterGame || !agree)
            return;
        QObject::connect(dialog, &QDialog::finished, [&result](int code) { result = code; });
        // A check box reacts to clicks on its indicator and text, not on its whole width. The x of
        // 12 lies just past the 8 px padding from the style sheet.
        QTest::mouseClick(sounds, Qt::LeftButton, Qt::NoModifier, QPoint(12, sounds->height() / 2));
        QTest::mouseClick(enterGame, Qt::LeftButton, Qt::NoModifier, QPoint(12, enterGame->height() / 2));
        // Read before the dialog is closed: the boxes start as on and off, so one click on each
        // must give off and on.
        toggled = !sounds->isChecked() && enterGame->isChecked();
        if (how == QLatin1String("agree"))
            QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, agree->rect().center());
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    QVERIFY(first.opened);
    QVERIFY(toggled);
    // Agreeing is the one way that accepts; Escape and close() both reject.
    QCOMPARE(result, how == QLatin1String("agree") ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(!openDialog());

    QCOMPARE(launcher.window.pos(), windowPos);
    QCOMPARE(launcher.window.windowTitle(), title);
    QVERIFY(launcher.window.isVisible());
    QVERIFY(launcher.window.findChildren<QDialog *>().isEmpty());

    const Seen again = launcher.open([](QDialog *) {});
    QVERIFY(again.opened);
    // Had the first opening's clicks been kept, this would be false, true.
    QCOMPARE(again.checked, QList<bool>({ true, false }));
}

// Drags across the dialog's background and expects both windows to stay where they were.
void tst_OptionsDialog::pressOnDialogDoesNotMoveWindow()
{
    Launcher launcher;
    QVERIFY(launcher.ready);
    const QPoint windowPos = launcher.window.pos();
    QPoint dialogBefore;
    QPoint dialogAfter;
    bool exposed = false;
    const Seen seen = launcher.open([&](QDialog *dialog) {
        // The position is read after the dialog is exposed, so placing it on screen is not
        // mistaken for a drag.
        exposed = QTest::qWaitForWindowExposed(dialog);
        dialogBefore = dialog->pos();
        // The layout's margin: the dialog's own background.
        const QPoint press(3, 3);
        QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, press);
        // Positions are relative to the dialog: the pointer goes from (3, 3) to (43, 33), then to
        // (-17, 63), which is left of the dialog's edge.
        QTest::mouseMove(dialog, press + QPoint(40, 30));
        QTest::qWait(50);
        QTest::mouseMove(dialog, press + QPoint(-20, 60));
        QTest::qWait(50);
        QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, press + QPoint(-20, 60));
        dialogAfter = dialog->pos();
    });
    QVERIFY(seen.opened);
    QVERIFY(exposed);
    QCOMPARE(launcher.window.pos(), windowPos);
    QCOMPARE(dialogAfter, dialogBefore);
}

void tst_OptionsDialog::timersRunBehindDialog()
{
    Launcher launcher;
    QVERIFY(launcher.ready);
    // The motion overlay over the background label repaints from its own
    // frame timer; the simulated update ticks from its tagged one. The
    // update's steps repaint the overlay too, so the frames are counted at
    // their timer.
    auto *overlay = dynamic_cast<LauncherPreviewMotion *>(launcher.background->findChild<QWidget *>());
    // Also catches a first child of another class, for which the cast gives null.
    QVERIFY(overlay);
    EventCounter overlayPaints(QEvent::Paint);
    overlay->installEventFilter(&overlayPaints);
    QSignalSpy frames(&overlay->frameTimer(), &QTimer::timeout);
    QTimer *progress = launcher.progressTimer();
    QVERIFY(progress);
    QSignalSpy progressTicks(progress, &QTimer::timeout);

    int framesWhileOpen = 0;
    int paintsWhileOpen = 0;
    int ticksWhileOpen = 0;
    bool ran = false;
    QList<int> intervalsWhileOpen;
    const Seen seen = launcher.open([&](QDialog *) {
        // Baselines taken inside the dialog's event loop, so frames, repaints and ticks from
        // before the opening do not count.
        const int frameCount = frames.count();
        const int paints = overlayPaints.count;
        const int ticks = progressTicks.count();
        // Asks the event dispatcher what is registered for the timer right now. A stopped timer
        // gives an empty list, so comparing with a single 90 below checks both that it runs and
        // how fast.
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(progress);
        for (const QAbstractEventDispatcher::TimerInfo &timer : timers)
            intervalsWhileOpen << timer.interval;
        // About 11 frames and 5 ticks in 450 ms; a loaded machine only
        // takes longer.
        ran = QTest::qWaitFor(
            [&] {
                // All three must be reached. Two ticks of 90 ms need about 180 ms, far below the
                // 10 s limit.
                return frames.count() - frameCount >= 4 && overlayPaints.count - paints >= 4
                    && progressTicks.count() - ticks >= 2;
            },
            10000);
        framesWhileOpen = frames.count() - frameCount;
        paintsWhileOpen = overlayPaints.count - paints;
        ticksWhileOpen = progressTicks.count() - ticks;
    });
    QVERIFY(seen.opened);
    QCOMPARE(intervalsWhileOpen, QList<int> { 90 });
    QVERIFY2(ran,
        qPrintable(QStringLiteral("%1 frames, %2 repaints, %3 ticks")
                       .arg(framesWhileOpen)
                       .arg(paintsWhileOpen)
                       .arg(ticksWhileOpen)));
}

void tst_OptionsDialog::simulatedUpdateGoesOnBehindDialog()
{
    Launcher launcher;
    QVERIFY(launcher.ready);
    QTimer *progress = launcher.progressTimer();
    QVERIFY(progress);
    // A stopped timer would make the wait below run to its limit, so this fails early instead.
    QVERIFY(progress->isActive());

    QStringList lines;
    bool changed = false;
    const Seen seen = launcher.open([&](QDialog *) {
        const int total = launcher.ui.downloadProgress_Total->value();
        const QString line = launcher.ui.lblUpdateMsg2->text();
        lines << line;
        // The bar moves every second step, 180 ms apart.
        changed = QTest::qWaitFor(
            [&] {
                // A new message counts as progress as well as a moved bar. With 90 ms ticks, two
                // steps make the 180 ms.
                return launcher.ui.downloadProgress_Total->value() != total
                    || launcher.ui.lblUpdateMsg2->text() != line;
            },
            10000);
        // The second text, so a failure prints the message from before and after the wait.
        lines << launcher.ui.lblUpdateMsg2->text();
    });
    QVERIFY(seen.opened);
    QVERIFY2(changed, qPrintable(lines.join(QLatin1String(" | "))));
}

QTEST_MAIN(tst_OptionsDialog)
#include "tst_optionsdialog.moc"
