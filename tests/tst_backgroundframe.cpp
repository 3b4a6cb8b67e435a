/*
 * Checks the label that installBackgroundFrame adds behind the launcher's controls: its geometry,
 * its place in the stack and the transparency of its picture. Each test builds a window of its
 * own, with setupUi first because it creates the central widget that the frame is installed into,
 * and then finds the label by its object name. The picture test expects either a shaped body or
 * nothing visible, depending on whether the build has the resources.
 */
#include "backgroundframe.h"
#include "demowindow.h"
#include "ui_updater.h"

#include <QBitmap>
#include <QLabel>
#include <QtTest>

// Built twice: with the resource collections, and as tst_backgroundframe_noart
// without them, where the artwork cannot be loaded.
class tst_BackgroundFrame : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void labelCoversTheWindow();
    void labelIsBottomOfTheStack();
    void pictureAlpha();
};

// Qt Test calls this after every test. The test's window was a local variable and is gone by then,
// so a top-level widget found here was left behind.
void tst_BackgroundFrame::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_BackgroundFrame::labelCoversTheWindow()
{
    DemoWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    installBackgroundFrame(ui.centralWidget);

    auto *label = ui.centralWidget->findChild<QLabel *>(QStringLiteral("merovaneFrame"));
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), ui.centralWidget);
    QCOMPARE(ui.centralWidget->size(), QSize(960, 640));
    QCOMPARE(label->geometry(), QRect(0, 0, 960, 640));
    QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(960, 640));
    // The label spans the whole window, so it must let mouse events through.
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(label->text().isEmpty());
    QVERIFY(label->styleSheet().isEmpty());
}

void tst_BackgroundFrame::labelIsBottomOfTheStack()
{
    DemoWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    installBackgroundFrame(ui.centralWidget);

    QWidgetList stack;
    // Qt keeps child widgets in stacking order, the bottom one first. Children that are not
    // widgets have no place in the stack and are skipped.
    for (QObject *child : ui.centralWidget->children()) {
        if (child->isWidgetType())
            stack << static_cast<QWidget *>(child);
    }
    // The count includes the frame's own label.
    QCOMPARE(stack.size(), 25);
    QCOMPARE(stack.first()->objectName(), QStringLiteral("merovaneFrame"));
    QCOMPARE(stack.last()->objectName(), QStringLiteral("since_2"));
}

void tst_BackgroundFrame::pictureAlpha()
{
    DemoWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    installBackgroundFrame(ui.centralWidget);
    auto *label = ui.centralWidget->findChild<QLabel *>(QStringLiteral("merovaneFrame"));
    QVERIFY(label && !label->pixmap(Qt::ReturnByValue).isNull());
    const QImage picture = label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);

    for (const QPoint corner : { QPoint(0, 0), QPoint(959, 0), QPoint(0, 639), QPoint(959, 639) })
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);

#ifdef MEROVANE_NO_RESOURCES
    // No artwork: a fully transparent picture, and an empty mask region.
    for (int y = 0; y < picture.height(); y += 7) {
        // Every seventh pixel in both directions is sampled, which keeps the loop short.
        for (int x = 0; x < picture.width(); x += 7)
            QCOMPARE(qAlpha(picture.pixel(x, y)), 0);
    }
    QVERIFY(QRegion(label->pixmap(Qt::ReturnByValue).mask()).isEmpty());
#else
    // The body under the controls is opaque.
    for (const QPoint inside : { QPoint(480, 527), QPoint(658, 314), QPoint(640, 445), QPoint(200, 300) })
        QCOMPARE(qAlpha(picture.pixel(inside)), 255);
#endif
}

QTEST_MAIN(tst_BackgroundFrame)
#include "tst_backgroundframe.moc"
