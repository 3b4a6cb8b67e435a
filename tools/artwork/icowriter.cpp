/*
 * Serialises square pictures into one icon file in memory. encode first turns each entry into its
 * stored bytes, through dib unless PNG data is given, because the directory written ahead of them
 * needs their sizes and offsets. Both streams are set to little-endian, as the format demands.
 */
#include "icowriter.h"

#include <QDataStream>

namespace IcoWriter {

namespace {

// The width serves as the row count too, so the picture must be square.
QByteArray dib(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    // One bit per pixel, padded to whole 32-bit words: 16 pixels take 4 bytes a row, 48 take 8.
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(32) << quint32(0)
        << quint32(size * size * 4 + maskStride * size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = size - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
                << quint8(qAlpha(line[x]));
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), row.size());
    }
    return data;
}

} // namespace

QByteArray encode(const QVector<Entry> &entries)
{
    QVector<QByteArray> images;
    for (const Entry &entry : entries)
        images << (entry.png.isEmpty() ? dib(entry.image) : entry.png);

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(entries.size());
    // Image data starts after the directory; seven entries put the first at 6 + 112 = 118.
    quint32 offset = 6 + 16 * quint32(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // Taken from the picture even for a PNG entry, so image must be set there as well.
        const int size = entries[i].image.width();
        // A width or height of 256 is written as 0.
        out << quint8(size & 0xff) << quint8(size & 0xff) << quint8(0) << quint8(0) << quint16(1)
            << quint16(32) << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    // Same order as the directory, or the offsets would point at the wrong images. Raw writes
    // avoid the length prefix that streaming a QByteArray adds.
    for (const QByteArray &image : images)
        out.writeRawData(image.constData(), image.size());
    return data;
}

} // namespace IcoWriter
