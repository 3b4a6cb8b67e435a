#include "pngwriter.h"

#include <QImage>
#include <QtEndian>

#include <libdeflate.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

const char kSignature[] = "\x89PNG\r\n\x1a\n";
const int kSignatureSize = 8;
// Length, type and CRC around each chunk's data.
const int kChunkOverhead = 12;
const int kHeaderDataSize = 13;
const uchar kFilterUp = 2;

struct CompressorDeleter
{
    void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
};

// Starts a chunk at out: its length and type; the data follows.
uchar *beginChunk(uchar *out, quint32 length, const char *type)
{
    qToBigEndian(length, out);
    std::memcpy(out + 4, type, 4);
    return out + 8;
}

// Ends the chunk whose type starts at typeStart and whose data ends at out:
// the CRC over type and data. Returns the end of the chunk.
uchar *endChunk(uchar *typeStart, uchar *out)
{
    const quint32 crc = libdeflate_crc32(0, typeStart, size_t(out - typeStart));
    qToBigEndian(crc, out);
    return out + 4;
}

// The byte-wise difference a - b modulo 256 of two 32-bit words, without
// borrows between the bytes.
inline quint32 byteDifference(quint32 a, quint32 b)
{
    const quint32 high = 0x80808080u;
    return ((a | high) - (b & ~high)) ^ ((a ^ ~b) & high);
}

// An ARGB32 word's bytes in PNG's order: red, green, blue, alpha.
inline void storeRgba(quint32 argb, uchar *out)
{
    qToLittleEndian(((argb >> 16) & 0xffu) | (argb & 0xff00ff00u) | ((argb & 0xffu) << 16), out);
}

// Every row as its filter byte and the row's RGBA bytes minus those of the
// row above (zeros above the first), byte by byte modulo 256.
QByteArray filteredRows(const QImage &image)
{
    const int width = image.width();
    const qsizetype rowBytes = qsizetype(width) * 4 + 1;
    QByteArray filtered(int(rowBytes * image.height()), Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(filtered.data());
    const QRgb *above = nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        *out++ = kFilterUp;
        if (above) {
            for (int x = 0; x < width; ++x, out += 4)
                storeRgba(byteDifference(row[x], above[x]), out);
        } else {
            for (int x = 0; x < width; ++x, out += 4)
                storeRgba(row[x], out);
        }
        above = row;
    }
    return filtered;
}

} // namespace

namespace PngWriter {

QByteArray encode(const QImage &image, int level)
{
    if (image.isNull())
        return QByteArray();
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
    if (!compressor)
        return QByteArray();

    // Qt's writer stores straight alpha too: it converts premultiplied and
    // other formats the same way before writing.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray filtered = filteredRows(straight);
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size_t(filtered.size()));
    const size_t fixedSize = kSignatureSize + 3 * kChunkOverhead + kHeaderDataSize;
    if (bound > size_t(std::numeric_limits<int>::max()) - fixedSize)
        return QByteArray();

    // Left uninitialised: only the pages the compressed data reaches are ever
    // touched, a fraction of the bound. The result is a copy of those bytes.
    const std::unique_ptr<uchar[]> file(new uchar[fixedSize + bound]);
    uchar *const start = file.get();
    std::memcpy(start, kSignature, kSignatureSize);

    uchar *type = start + kSignatureSize + 4;
    uchar *out = beginChunk(start + kSignatureSize, kHeaderDataSize, "IHDR");
    qToBigEndian(quint32(straight.width()), out);
    qToBigEndian(quint32(straight.height()), out + 4);
    out[8] = 8; // bits per channel
    out[9] = 6; // colour type: RGBA
    out[10] = 0; // compression: deflate
    out[11] = 0; // filter method: adaptive, one filter byte per row
    out[12] = 0; // no interlace
    out = endChunk(type, out + kHeaderDataSize);

    uchar *const idat = out;
    type = idat + 4;
    uchar *data = idat + 8;
    const size_t compressed = libdeflate_zlib_compress(
        compressor.get(), filtered.constData(), size_t(filtered.size()), data, bound);
    if (compressed == 0)
        return QByteArray();
    beginChunk(idat, quint32(compressed), "IDAT");
    out = endChunk(type, data + compressed);

    type = out + 4;
    out = endChunk(type, beginChunk(out, 0, "IEND"));
    return QByteArray(reinterpret_cast<const char *>(start), int(out - start));
}

} // namespace PngWriter
