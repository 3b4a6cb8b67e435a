#include "framecapture.h"

#include "pngwriter.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <openssl/evp.h>

namespace {

// A capture has 120 ms. libdeflate's fastest level on Up-filtered rows
// gives a smaller file than zlib's fastest level did through Qt's writer, in
// a fraction of the time; the pixels are the same.
const int kFramePngLevel = 1;

} // namespace

QImage grabFrame(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QByteArray encodeFramePng(const QImage &frame)
{
    return PngWriter::encode(frame, kFramePngLevel);
}

QImage maskControls(const QImage &frame, const QRegion &controls)
{
    QImage masked = frame;
    QPainter painter(&masked);
    painter.setClipRegion(controls, Qt::ReplaceClip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(masked.rect(), Qt::transparent);
    painter.end();
    return masked;
}

QByteArray backgroundDigest(const QImage &frame, const QRegion &controls)
{
    const QImage masked = maskControls(frame, controls);
    // OpenSSL uses the processor's SHA instructions where there are some;
    // the digest is the same as any other SHA-256 of these bytes.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (!EVP_Digest(masked.constBits(), size_t(masked.sizeInBytes()),
            reinterpret_cast<unsigned char *>(digest.data()), &size, EVP_sha256(), nullptr))
        return QByteArray();
    digest.truncate(int(size));
    return digest;
}
