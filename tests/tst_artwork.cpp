// Checks the committed artwork and icons: what the window's shape, the
// controls' legibility and the Windows icon resource depend on.
#include "programprocess.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

// The 1536x1024 artwork divided by 1.6 gives the 960x640 window, so the tests can give rectangles
// in window coordinates and convert them with toArtwork.
constexpr qreal kScale = 1.6; // artwork pixels per window pixel

const char *const kArtwork = ":/merovane/background-v1.png";
const char *const kIcon = ":/theme/icon.png";

// A picture that cannot be loaded stays null through the conversion, which is what the isNull
// checks in the tests look for.
QImage loadArgb(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// A file that cannot be opened gives an empty array, so the caller's first check on signature or
// size fails instead of a later read.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rounds outwards to whole pixels, so artwork pixels that a control covers only in part are
// included. The start button's (386,499 190x57) scales to 617.6,798.4 304x91.2 and becomes
// (617,798 305x92).
QRect toArtwork(const QRect &window)
{
    return QRectF(window.x() * kScale, window.y() * kScale, window.width() * kScale, window.height() * kScale)
        .toAlignedRect();
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    // Undoes the sRGB curve, because the weights below apply to linear light: a channel of 0.5
    // becomes about 0.214. The weights add up to 1, so white has luminance 1 and black 0.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The brighter colour always goes on top, so the order of the arguments does not matter. The
// result runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Per-channel median of the pixels in rect; with a text colour given, the
// pixels of the text itself (those close to it) are left out.
QColor medianColour(const QImage &image, const QRect &rect, const QColor &text = QColor())
{
    std::vector<int> channels[3];
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            // A contrast below 2 counts as the text's own colour. Blended glyph edges can stay
            // above that limit, and the median keeps a few of them from shifting the result.
            // Without a text colour every pixel counts.
            if (text.isValid() && contrast(QColor(px), text) < 2.0)
                continue;
            channels[0].push_back(qRed(px));
            channels[1].push_back(qGreen(px));
            channels[2].push_back(qBlue(px));
        }
    }
    int median[3];
    for (int c = 0; c < 3; ++c) {
        // nth_element puts only the middle value in its sorted place, which is cheaper than a full
        // sort. With an even number of values it is the upper of the two middle ones: 10, 20, 30,
        // 40 gives 30. Each channel is taken by itself, so the colour returned need not occur in
        // the picture.
        auto middle = channels[c].begin() + channels[c].size() / 2;
        std::nth_element(channels[c].begin(), middle, channels[c].end());
        median[c] = *middle;
    }
    return QColor(median[0], median[1], median[2]);
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row that the
// slot of the same name with _data adds. A failed QVERIFY or QCOMPARE returns from the slot, so
// later lines may rely on what earlier ones checked.
class tst_Artwork : public QObject
{
    Q_OBJECT

private slots:
    void pngFormat_data();
    void pngFormat();
    void marginIsTransparent();
    void bodyIsOpaque_data();
    void bodyIsOpaque();
    void rimIsSoft();
    void textContrast_data();
    void textContrast();
    void textContrastInSnapshot_data();
    void textContrastInSnapshot();
    void iconHasTransparentGround_data();
    void iconHasTransparentGround();
    void windowsIcon();
};

void tst_Artwork::pngFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("artwork") << QString(kArtwork) << QSize(1536, 1024);
    QTest::newRow("window icon") << QString(kIcon) << QSize(256, 256);
    QTest::newRow("data icon") << QStringLiteral(":/data/Res/Icon.png") << QSize(48, 48);
}

void tst_Artwork::pngFormat()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // The raw bytes are examined because a loaded QImage no longer tells how the file stored its
    // pixels.
    const QByteArray data = readAll(path);
    // Signature, then IHDR: width, height, bit depth 8, colour type 6 (RGBA).
    QVERIFY(data.startsWith("\x89PNG\r\n\x1a\n"));
    // Eight signature bytes and the four-byte chunk length come first, so the chunk type is at 12,
    // the width at 16, the height at 20, the bit depth at 24 and the colour type at 25. PNG
    // numbers are big-endian.
    QCOMPARE(data.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(data.constData() + 16), quint32(size.width()));
    QCOMPARE(qFromBigEndian<quint32>(data.constData() + 20), quint32(size.height()));
    QCOMPARE(int(quint8(data.at(24))), 8);
    QCOMPARE(int(quint8(data.at(25))), 6);
    const QImage image(path);
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
}

void tst_Artwork::marginIsTransparent()
{
    const QImage art = loadArgb(kArtwork);
    QVERIFY(!art.isNull());
    // A band all round the picture, the four corners included; the soft
    // shadow around the silhouette fades out before it.
    constexpr int kBand = 12;
    // Taking the inner 1512x1000 rectangle away leaves a ring, which the region yields as separate
    // rectangles, so the loops never visit the interior.
    const QRegion clear = QRegion(art.rect()).subtracted(art.rect().adjusted(kBand, kBand, -kBand, -kBand));
    for (const QRect &rect : clear) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (qAlpha(art.pixel(x, y)) != 0)
                    QFAIL(qPrintable(
                        QStringLiteral("alpha %1 at %2,%3").arg(qAlpha(art.pixel(x, y))).arg(x).arg(y)));
            }
        }
    }
}

// Rectangles are in window pixels. For the sparks, 4 % of 960 is 38.4 and 37 % is 355.2; with 11
// px of sway that spans 27.4 to 366.2, within the columns 24 to 369 given here.
void tst_Artwork::bodyIsOpaque_data()
{
    QTest::addColumn<QRect>("window");
    QTest::newRow("btnOpenAutoPK") << QRect(96, 507, 129, 39);
    QTest::newRow("btnBatAuto") << QRect(239, 507, 128, 39);
    QTest::newRow("btnStartGame") << QRect(386, 499, 190, 57);
    QTest::newRow("btnOpenConfigDlg") << QRect(599, 507, 131, 39);
    QTest::newRow("btnStartStop") << QRect(751, 507, 131, 39);
    QTest::newRow("btnHide") << QRect(844, 95, 29, 28);
    QTest::newRow("btnExit") << QRect(878, 95, 30, 28);
    QTest::newRow("webView") << QRect(448, 251, 420, 127);
    QTest::newRow("rbtnResolution1024") << QRect(455, 396, 205, 30);
    QTest::newRow("rbtnResolution800") << QRect(679, 396, 194, 30);
    QTest::newRow("downloadProgress_Total") << QRect(411, 438, 462, 16);
    QTest::newRow("lblUpdateMsg1") << QRect(411, 456, 462, 16);
    QTest::newRow("lblUpdateMsg2") << QRect(411, 472, 462, 16);
    // Where the sparks rise and sway (their columns from 4 % to 37 % of the
    // width, 11 px either way), from the foot of their path up to where they
    // have faded below a third of their peak; then the middle of the window.
    QTest::newRow("sparks") << QRect(24, 93, 346, 351);
    QTest::newRow("centre") << QRect(380, 250, 200, 140);
}

void tst_Artwork::bodyIsOpaque()
{
    QFETCH(QRect, window);
    const QImage art = loadArgb(kArtwork);
    const QRect rect = toArtwork(window);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Only full opacity passes; an alpha of 254 would already let the desktop show through
            // behind a control.
            if (qAlpha(art.pixel(x, y)) != 255)
                QFAIL(qPrintable(
                    QStringLiteral("alpha %1 at %2,%3").arg(qAlpha(art.pixel(x, y))).arg(x).arg(y)));
        }
    }
}

void tst_Artwork::rimIsSoft()
{
    // Crossing the edge on each side, alpha climbs from 0 to 255 through
    // several partly transparent pixels, never jumping straight to opaque.
    const QImage art = loadArgb(kArtwork);
    // This is column 768 + 300 = 1068; the horizontal crossings use row 512.
    const int midX = art.width() / 2 + 300; // away from the crest and the foot
    const int midY = art.height() / 2;
    struct Crossing
    {
        QPoint from;
        QPoint step;
    };
    // Each walk starts on an outermost pixel and steps inwards: from the left, the right, the top
    // and the bottom.
    for (const Crossing &c :
        { Crossing { { 0, midY }, { 1, 0 } }, Crossing { { art.width() - 1, midY }, { -1, 0 } },
            Crossing { { midX, 0 }, { 0, 1 } }, Crossing { { midX, art.height() - 1 }, { 0, -1 } } }) {
        int partial = 0;
        QPoint p = c.from;
        // The bounds test comes first, so no pixel outside the picture is read. The walk ends at
        // the first opaque pixel or beyond the far side.
        while (art.rect().contains(p) && qAlpha(art.pixel(p)) != 255) {
            if (qAlpha(art.pixel(p)) > 0)
                ++partial;
            p += c.step;
        }
        // Checked before the count, since a line that meets only partly transparent pixels could
        // reach the minimum without ever finding the body. Alphas of 0, 40, 90, 160, 220, 255 give
        // a count of 4, just enough.
        QVERIFY2(art.rect().contains(p), "no opaque body on this line");
        QVERIFY2(partial >= 4, qPrintable(QStringLiteral("only %1 partly transparent pixels").arg(partial)));
    }
}

// Gives each control's window rectangle with the colour of its text. The snapshot test uses the
// same rows, so a change here affects both.
void tst_Artwork::textContrast_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QColor>("text");
    const QColor cream(0xff, 0xed, 0xc8);
    QTest::newRow("btnStartGame") << QRect(386, 499, 190, 57) << QColor(0x36, 0x1b, 0x08);
    QTest::newRow("btnOpenAutoPK") << QRect(96, 507, 129, 39) << cream;
    QTest::newRow("btnBatAuto") << QRect(239, 507, 128, 39) << cream;
    QTest::newRow("btnOpenConfigDlg") << QRect(599, 507, 131, 39) << cream;
    QTest::newRow("btnStartStop") << QRect(751, 507, 131, 39) << cream;
    QTest::newRow("lblUpdateMsg1") << QRect(411, 456, 462, 16) << cream;
    QTest::newRow("lblUpdateMsg2") << QRect(411, 472, 462, 16) << cream;
    QTest::newRow("rbtnResolution1024") << QRect(455, 396, 205, 30) << cream;
    QTest::newRow("rbtnResolution800") << QRect(679, 396, 194, 30) << cream;
    QTest::newRow("webView") << QRect(448, 251, 420, 127) << QColor(0xff, 0xf0, 0xd5);
}

void tst_Artwork::textContrast()
{
    QFETCH(QRect, window);
    QFETCH(QColor, text);
    const QImage art = loadArgb(kArtwork);
    const QColor ground = medianColour(art, toArtwork(window));
    // 4.5 is the WCAG AA minimum for text of normal size. Cream has a luminance of about 0.86, so
    // the ground under it may reach about 0.15: 0.91 / 0.20 is 4.55.
    const double ratio = contrast(text, ground);
    QVERIFY2(
        ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), ground.name()).arg(ratio)));
}

void tst_Artwork::textContrastInSnapshot_data()
{
    textContrast_data();
}

// The same controls in a picture of the running launcher, with the widgets'
// own strips and highlights over the artwork.
void tst_Artwork::textContrastInSnapshot()
{
    // Static, so the program runs once and the later rows reuse its picture. A run that ends with
    // an error leaves it null, and the next row tries again.
    static QImage snapshot;
    if (snapshot.isNull()) {
        // The program writes into its working folder. The folder is deleted at the end of this
        // block, after the picture has been read into memory.
        QTemporaryDir dir;
        QCOMPARE(runProgram(dir.path(), { QStringLiteral("--snapshot") }), 0);
        snapshot = QImage(dir.filePath(QStringLiteral("MEROVANE_demo_ver_1.png")))
                       .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(snapshot.size(), QSize(960, 640));
    }
    QFETCH(QRect, window);
    QFETCH(QColor, text);
    // The snapshot is already in window pixels, so the rectangle is used unscaled. Here the
    // controls have drawn their text, which must be kept out of the median or it would pull the
    // ground towards the text colour.
    const QColor ground = medianColour(snapshot, window, text);
    const double ratio = contrast(text, ground);
    QVERIFY2(
        ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), ground.name()).arg(ratio)));
}

void tst_Artwork::iconHasTransparentGround_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("window icon") << QString(kIcon);
    QTest::newRow("data icon") << QStringLiteral(":/data/Res/Icon.png");
}

void tst_Artwork::iconHasTransparentGround()
{
    QFETCH(QString, path);
    const QImage icon = loadArgb(path);
    QVERIFY(!icon.isNull());
    // One value serves both axes because the icons are square, as pngFormat requires.
    const int last = icon.width() - 1;
    for (const QPoint corner : { QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last) })
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    QCOMPARE(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255);
}

void tst_Artwork::windowsIcon()
{
    // Read from the source tree by path, not from the resources like the other pictures.
    const QString path = QStringLiteral(MEROVANE_SOURCE_DIR "/resources/windows/merovane.ico");
    const QByteArray ico = readAll(path);
    QVERIFY2(ico.size() > 6, qPrintable(path));
    const auto *bytes = reinterpret_cast<const uchar *>(ico.constData());
    // An icon file starts with a reserved 0, the type 1 for icons and the number of pictures, all
    // little-endian 16-bit values.
    QCOMPARE(qFromLittleEndian<quint16>(bytes), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));
    const int count = qFromLittleEndian<quint16>(bytes + 4);
    QCOMPARE(count, 7);
    // Each directory entry takes 16 bytes after the 6-byte header, so seven need 6 + 112 = 118
    // bytes; the loop reads them without further size checks.
    QVERIFY(ico.size() >= 6 + 16 * count);

    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = bytes + 6 + 16 * i;
        // A single byte cannot hold 256, so the format stores that size as 0.
        const int width = entry[0] ? entry[0] : 256;
        const int height = entry[1] ? entry[1] : 256;
        QCOMPARE(height, width);
        QCOMPARE(qFromLittleEndian<quint16>(entry + 4), quint16(1)); // planes
        QCOMPARE(qFromLittleEndian<quint16>(entry + 6), quint16(32)); // bits per pixel
        const quint32 length = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        // Added in 64 bits, since a large offset and length could wrap round in 32 bits and seem
        // to fit.
        QVERIFY(quint64(offset) + length <= quint64(ico.size()));
        const QByteArray image = ico.mid(int(offset), int(length));
        if (width == 256) {
            // The largest picture must be the window icon's PNG file byte for byte, so the two
            // have to be replaced together.
            QCOMPARE(image, readAll(kIcon));
        } else if (!image.startsWith("\x89PNG")) {
            // BITMAPINFOHEADER: the height counts the colour and mask rows.
            const auto *dib = reinterpret_cast<const uchar *>(image.constData());
            QCOMPARE(qFromLittleEndian<quint32>(dib), quint32(40));
            QCOMPARE(qFromLittleEndian<qint32>(dib + 4), qint32(width));
            QCOMPARE(qFromLittleEndian<qint32>(dib + 8), qint32(2 * width));
            QCOMPARE(qFromLittleEndian<quint16>(dib + 14), quint16(32));
            // The mask has one bit per pixel and its rows are padded to 32 bits: a width of 24
            // takes 4 bytes, 48 takes 8. At 16 the whole picture is 40 + 1024 + 64 = 1128 bytes.
            const int maskStride = ((width + 31) / 32) * 4;
            QCOMPARE(image.size(), 40 + width * width * 4 + maskStride * width);
        }
        sizes << width;
    }
    // Sorted first, so the order of the pictures in the file is free while a missing or repeated
    // size still fails.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, QList<int>({ 16, 24, 32, 48, 64, 128, 256 }));

    // Qt's own reader takes every picture in the file.
    QImageReader reader(path, "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), count);
    for (int i = 0; i < count; ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
        QVERIFY(picture.hasAlphaChannel());
    }
}

// No GUI application is created here: images can be read without one, and the launcher runs as a
// process of its own.
QTEST_GUILESS_MAIN(tst_Artwork)
#include "tst_artwork.moc"
