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
#ifndef MEROVANE_NO_RESOURCES
    void artworkDrawnSmoothly();
#endif
};

namespace {

// The form on a window, with the background label installed under it.
struct Framed
{
    Framed()
    {
        ui.setupUi(&window);
        installBackgroundFrame(ui.centralWidget);
        label = ui.centralWidget->findChild<QLabel *>(QStringLiteral("merovaneFrame"));
    }
    DemoWindow window;
    Ui_Updater ui;
    QLabel *label = nullptr;
};

} // namespace

// Qt Test calls this after every test. The test's window was a local variable and is gone by then,
// so a top-level widget found here was left behind.
void tst_BackgroundFrame::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_BackgroundFrame::labelCoversTheWindow()
{
    Framed f;
    QLabel *label = f.label;
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), f.ui.centralWidget);
    QCOMPARE(f.ui.centralWidget->size(), QSize(960, 640));
    QCOMPARE(label->geometry(), QRect(0, 0, 960, 640));
    QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(960, 640));
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(label->text().isEmpty());
    QVERIFY(label->styleSheet().isEmpty());
}

void tst_BackgroundFrame::labelIsBottomOfTheStack()
{
    Framed f;
    QWidgetList stack;
    for (QObject *child : f.ui.centralWidget->children()) {
        if (child->isWidgetType())
            stack << static_cast<QWidget *>(child);
    }
    QCOMPARE(stack.size(), 25);
    QCOMPARE(stack.first()->objectName(), QStringLiteral("merovaneFrame"));
    QCOMPARE(stack.last()->objectName(), QStringLiteral("since_2"));
}

void tst_BackgroundFrame::pictureAlpha()
{
    Framed f;
    QLabel *label = f.label;
    QVERIFY(label && !label->pixmap(Qt::ReturnByValue).isNull());
    const QImage picture = label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);

    for (const QPoint corner : { QPoint(0, 0), QPoint(959, 0), QPoint(0, 639), QPoint(959, 639) })
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);

#ifdef MEROVANE_NO_RESOURCES
    // No artwork: a fully transparent picture, and an empty mask region.
    for (int y = 0; y < picture.height(); y += 7) {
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

#ifndef MEROVANE_NO_RESOURCES
namespace {

// The artwork resampled by hand: each target pixel's centre mapped into the
// source and the four source pixels around it mixed by distance, on
// premultiplied channels, which is what smooth scaling means.
QImage bilinear(const QImage &source, const QSize &size)
{
    const QImage in = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const double scaleX = double(in.width()) / size.width();
    const double scaleY = double(in.height()) / size.height();
    for (int y = 0; y < size.height(); ++y) {
        const double fy = qBound(0.0, (y + 0.5) * scaleY - 0.5, double(in.height() - 1));
        const int y0 = int(fy);
        const double wy = fy - y0;
        const auto *top = reinterpret_cast<const QRgb *>(in.constScanLine(y0));
        const auto *bottom = reinterpret_cast<const QRgb *>(in.constScanLine(qMin(y0 + 1, in.height() - 1)));
        auto *target = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double fx = qBound(0.0, (x + 0.5) * scaleX - 0.5, double(in.width() - 1));
            const int x0 = int(fx);
            const int x1 = qMin(x0 + 1, in.width() - 1);
            const double wx = fx - x0;
            QRgb mixed = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto at = [shift](QRgb pixel) { return double((pixel >> shift) & 0xff); };
                const double upper = at(top[x0]) * (1 - wx) + at(top[x1]) * wx;
                const double lower = at(bottom[x0]) * (1 - wx) + at(bottom[x1]) * wx;
                mixed |= QRgb(qRound(upper * (1 - wy) + lower * wy)) << shift;
            }
            target[x] = mixed;
        }
    }
    return out;
}

int channelDistance(QRgb a, QRgb b)
{
    int distance = 0;
    for (int shift = 0; shift < 32; shift += 8)
        distance = qMax(distance, qAbs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return distance;
}

} // namespace

// The 1536 x 1024 artwork is filtered down to the window, not sampled: drawn
// without smoothing, the title's and the frame's edges turn jagged and tens
// of thousands of pixels stray far from the filtered picture.
void tst_BackgroundFrame::artworkDrawnSmoothly()
{
    Framed f;
    QVERIFY(f.label);
    const QImage picture
        = f.label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage artwork(QStringLiteral(":/merovane/background-v1.png"));
    QCOMPARE(artwork.size(), QSize(1536, 1024));
    const QImage reference = bilinear(artwork, picture.size());

    // Qt's raster filter rounds its weights: up to 4 levels from the exact
    // mix were seen, and over 20,000 pixels beyond 12 without the filter.
    const int tolerance = 12;
    int strays = 0;
    QPoint worst;
    int worstDistance = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int distance = channelDistance(picture.pixel(x, y), reference.pixel(x, y));
            strays += distance > tolerance;
            if (distance > worstDistance) {
                worstDistance = distance;
                worst = QPoint(x, y);
            }
        }
    }
    QVERIFY2(strays == 0,
        qPrintable(
            QStringLiteral("%1 pixels more than %2 levels from the filtered artwork, worst %3 at %4,%5")
                .arg(strays)
                .arg(tolerance)
                .arg(worstDistance)
                .arg(worst.x())
                .arg(worst.y())));
}
#endif

QTEST_MAIN(tst_BackgroundFrame)
#include "tst_backgroundframe.moc"
