#pragma once

#include <QByteArray>

class QImage;

// PNG files written in one pass: signature, IHDR (8-bit RGBA), a single IDAT
// of Up-filtered rows compressed by libdeflate in one call, IEND. The pixels
// are those Qt's own writer stores: straight (not premultiplied) RGBA.
namespace PngWriter {

// level is libdeflate's: 0 stores, 1 is the fastest, 12 the smallest. Returns the file's
// bytes, or an empty array for a null image or an invalid level.
QByteArray encode(const QImage &image, int level);

} // namespace PngWriter
