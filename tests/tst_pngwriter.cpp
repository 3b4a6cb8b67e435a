/*
 * Checks that PngWriter::encode turns images into valid PNG data without changing a pixel, and
 * that it returns nothing for input it cannot take. The images are plain fills or seeded noise, so
 * a failing row can be repeated exactly. The encoded bytes are tested in three ways: their chunk
 * list and header bytes are read directly, pngcheck examines them as a file, and Qt decodes them
 * for comparison with the source and with Qt's own writer.
 */
#include "pngcheck.h"
#include "pngwriter.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The same seed gives the same pixels on each run. Alpha is random too, because all 32 bits are
// filled, and the conversion afterwards drops or premultiplies it as the format demands.
QImage noise(int width, int height, QImage::Format format, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate();
    }
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The chunk types of a PNG file in order; empty when the file does not
// start with the signature or a chunk runs past its end.
QStringList chunkTypes(const QByteArray &png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    QStringList types;
    for (int at = 8; at < png.size();) {
        // A chunk takes at least 12 bytes: 4 each for length, type and checksum.
        if (png.size() - at < 12)
            return {};
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // Compared with what is left rather than added to the position, so a huge length cannot
        // overflow. It also keeps the cast to int below in range.
        if (length > quint32(png.size() - at - 12))
            return {};
        types << QString::fromLatin1(png.mid(at + 4, 4));
        // With the 13 data bytes of IHDR, the position goes from 8 to 33.
        at += 12 + int(length);
    }
    return types;
}

} // namespace

class tst_PngWriter : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsQt_data();
    void samePixelsAsQt();
    void nothingToWrite_data();
    void nothingToWrite();
};

void tst_PngWriter::samePixelsAsQt_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("level");
    QTest::newRow("fully transparent") << filled(40, 30, 0) << 1;
    QTest::newRow("opaque") << filled(40, 30, qRgb(200, 120, 10)) << 1;
    QTest::newRow("opaque noise, no alpha channel") << noise(64, 48, QImage::Format_RGB32, 1) << 1;
    // Straight alpha: colour under alpha 0 and 1 survives, which a
    // premultiplied round trip would lose.
    QTest::newRow("semi-transparent noise") << noise(64, 48, QImage::Format_ARGB32, 2) << 1;
    // Premultiplying would turn this colour into 0, so it shows that the colour channels are
    // written unchanged.
    QTest::newRow("transparent, coloured") << filled(9, 9, qRgba(255, 128, 7, 0)) << 1;
    QTest::newRow("alpha 1, white") << filled(9, 9, qRgba(255, 255, 255, 1)) << 1;
    QTest::newRow("premultiplied input") << noise(64, 48, QImage::Format_ARGB32_Premultiplied, 3) << 1;
    QTest::newRow("odd width") << noise(961, 7, QImage::Format_ARGB32, 4) << 1;
    QTest::newRow("one row") << noise(333, 1, QImage::Format_ARGB32, 5) << 1;
    QTest::newRow("one column") << noise(1, 50, QImage::Format_ARGB32, 6) << 1;
    QTest::newRow("one pixel") << filled(1, 1, qRgba(1, 2, 3, 4)) << 1;
    // This row and the next use the two ends of the accepted levels; nothingToWrite() tries the
    // values just outside, -1 and 13.
    QTest::newRow("stored, level 0") << noise(31, 17, QImage::Format_ARGB32, 7) << 0;
    QTest::newRow("highest level") << noise(31, 17, QImage::Format_ARGB32, 8) << 12;
}

void tst_PngWriter::samePixelsAsQt()
{
    QFETCH(QImage, image);
    QFETCH(int, level);
    const QByteArray png = PngWriter::encode(image, level);
    // Has to come before the reads below: three complete chunks and the signature make at least 44
    // bytes, so positions 24 and 25 exist.
    QCOMPARE(chunkTypes(png), QStringList({ "IHDR", "IDAT", "IEND" }));
    // Position 24 is the signature (8), the chunk's length and type (8), and the width and height
    // (8).
    QCOMPARE(int(quint8(png.at(24))), 8); // bits per channel
    QCOMPARE(int(quint8(png.at(25))), 6); // RGBA

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(png), qint64(png.size()));
    // Flushes the buffered bytes, so that pngcheck reads the whole file.
    file.close();
    const QString problems = pngcheckProblems({ path });
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    const QImage decoded = QImage::fromData(png, "png");
    QCOMPARE(decoded.format(), QImage::Format_ARGB32);
    // An image without alpha becomes opaque in this conversion, so the decoded alpha must be 255
    // there.
    QCOMPARE(decoded, image.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(decoded, throughQtWriter(image));
}

void tst_PngWriter::nothingToWrite_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("level");
    QTest::newRow("null image") << QImage() << 1;
    QTest::newRow("level below 0") << filled(4, 4, 0) << -1;
    QTest::newRow("level above 12") << filled(4, 4, 0) << 13;
}

// An empty array is how encode() reports failure; there is no partial output.
void tst_PngWriter::nothingToWrite()
{
    QFETCH(QImage, image);
    QFETCH(int, level);
    QVERIFY(PngWriter::encode(image, level).isEmpty());
}

QTEST_MAIN(tst_PngWriter)
#include "tst_pngwriter.moc"
