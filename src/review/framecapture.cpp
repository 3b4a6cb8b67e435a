#include "framecapture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace {

// A capture has 120 ms, and at zlib's default level the PNG encoder alone can
// take most of it. Qt maps its 0 to 100 scale onto zlib's levels 0 to 9 by
// value * 9 / 91, so 11 is level 1: the same pixels in a somewhat larger file
// (about 370 KB instead of 290 KB), level 0 would store them uncompressed.
const int kFramePngCompression = 11;

} // namespace

QImage grabFrame(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QByteArray encodeFramePng(const QImage &frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(kFramePngCompression);
    if (!writer.write(frame))
        return QByteArray();
    return bytes;
}

QByteArray backgroundDigest(const QImage &frame, const QRegion &controls)
{
    QImage masked = frame;
    QPainter painter(&masked);
    painter.setClipRegion(controls, Qt::ReplaceClip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(masked.rect(), Qt::transparent);
    painter.end();
    return QCryptographicHash::hash(
        QByteArray::fromRawData(
            reinterpret_cast<const char *>(masked.constBits()), int(masked.sizeInBytes())),
        QCryptographicHash::Sha256);
}
