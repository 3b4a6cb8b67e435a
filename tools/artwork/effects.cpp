/*
 * Computes pixel effects for the artwork: blur, soft shadows, grain, noise and sampled colour
 * fields. An inner shadow is a soft path clipped to a shape, a soft path is a blurred off-screen
 * layer, and the blur is repeated box passes over rows and columns. Blur and grain count in device
 * pixels: drawSoftPath converts from the painter's units, whereas addGrain expects device
 * coordinates. The noise lookups only read tables that the constructors fill from the caller's
 * seed.
 */
#include "effects.h"

#include "rng.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

#include <vector>

namespace Effects {

namespace {

// One box pass over a line of premultiplied ARGB pixels; values outside the
// line count as transparent.
void boxLine(const quint32 *in, quint32 *out, int count, int stride, int radius)
{
    // A running sum holds the window around the current pixel, so the cost per pixel does not grow
    // with the radius. The two buffers have to differ, because a pixel is read again on leaving
    // the window, after its output was written.
    const int window = 2 * radius + 1;
    quint32 sum[4] = { 0, 0, 0, 0 };
    auto add = [&](quint32 px, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[c] += quint32(sign) * ((px >> (8 * c)) & 0xff);
    };
    for (int i = 0; i <= radius && i < count; ++i)
        add(in[i * stride], 1);
    for (int i = 0; i < count; ++i) {
        // The divisor stays the full window at the ends too, so the picture fades there. With
        // radius 1, a lone 255 becomes (255 + 1) / 3 = 85 on three pixels.
        quint32 px = 0;
        for (int c = 0; c < 4; ++c)
            px |= ((sum[c] + window / 2) / window) << (8 * c);
        out[i * stride] = px;
        const int enter = i + radius + 1;
        const int leave = i - radius;
        if (enter < count)
            add(in[enter * stride], 1);
        if (leave >= 0)
            add(in[leave * stride], -1);
    }
}

} // namespace

QImage blurred(const QImage &image, int radius)
{
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius < 1)
        return work;
    // Rows go from work to scratch and columns back, so each pass ends in work. Three box passes
    // come close to a Gaussian.
    QImage scratch(work.size(), work.format());
    const int w = work.width();
    const int h = work.height();
    const int stride = work.bytesPerLine() / 4;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(reinterpret_cast<const quint32 *>(work.constScanLine(y)),
                reinterpret_cast<quint32 *>(scratch.scanLine(y)), w, 1, radius);
        for (int x = 0; x < w; ++x)
            boxLine(reinterpret_cast<const quint32 *>(scratch.constBits()) + x,
                reinterpret_cast<quint32 *>(work.bits()) + x, h, stride, radius);
    }
    return work;
}

void drawSoftPath(
    QPainter &painter, const QPainterPath &path, const QBrush &brush, qreal blurRadius, qreal opacity)
{
    const QTransform toDevice = painter.transform();
    // The horizontal scale serves both axes, so the painter should be scaled evenly and not
    // rotated. A blur of 2.5 at scale 2 gives 5 pixels and a margin of 15, the reach of three
    // passes.
    const int radius = qMax(1, qRound(blurRadius * toDevice.m11()));
    const QRect bounds = toDevice.map(path).boundingRect().toAlignedRect().adjusted(
        -3 * radius, -3 * radius, 3 * radius, 3 * radius);
    QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toDevice * QTransform::fromTranslate(-bounds.left(), -bounds.top()));
        p.fillPath(path, brush);
    }
    layer = blurred(layer, radius);
    painter.save();
    // The layer is already in device pixels, so the old transform would scale it twice. The
    // caller's clip stays in force, which drawInnerShadow needs.
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

void drawInnerShadow(QPainter &painter, const QPainterPath &path, const QColor &color, qreal blurRadius)
{
    // A frame around the path casts the shadow. It is 4 blur radii wide, more than the blur's
    // reach of about 3, so its outer edge does not thin the shadow inside.
    QPainterPath outside;
    outside.addRect(
        path.boundingRect().adjusted(-4 * blurRadius, -4 * blurRadius, 4 * blurRadius, 4 * blurRadius));
    outside = outside.subtracted(path);
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    drawSoftPath(painter, outside, color, blurRadius);
    painter.restore();
}

void addGrain(QImage &image, const QRect &deviceRect, int amplitude, quint64 seed)
{
    Rng rng(seed);
    const QRect area = deviceRect & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // One offset per row gives horizontal streaks; amplitude 2 yields -2 to 2.
        const int delta = int(rng.next() % quint64(2 * amplitude + 1)) - amplitude;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = line[x];
            if (qAlpha(px) != 255)
                continue;
            line[x] = qRgb(qBound(0, qRed(px) + delta, 255), qBound(0, qGreen(px) + delta, 255),
                qBound(0, qBlue(px) + delta, 255));
        }
    }
}

Noise1D::Noise1D(quint64 seed, int octaves)
    : m_octaves(octaves)
{
    Rng rng(seed);
    m_lattice.resize(256);
    for (double &v : m_lattice)
        v = rng.range(-1.0, 1.0);
}

double Noise1D::octave(int index, double x) const
{
    const double shifted = x + 37.0 * index;
    const int i = int(std::floor(shifted));
    const double f = shifted - i;
    const double t = f * f * (3.0 - 2.0 * f);
    // The mask wraps to the 256 entries, for negative cells too: -1 becomes 255.
    const double a = m_lattice[size_t(i & 255)];
    const double b = m_lattice[size_t((i + 1) & 255)];
    return a + (b - a) * t;
}

double Noise1D::at(double x) const
{
    double sum = 0;
    double weight = 1;
    double total = 0;
    double frequency = 1;
    for (int i = 0; i < m_octaves; ++i) {
        sum += weight * octave(i, x * frequency);
        total += weight;
        weight *= 0.5;
        frequency *= 2.03;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the result within the
    // lattice's range. At least one octave is needed, or the total stays 0.
    return sum / total;
}

Noise2D::Noise2D(quint64 seed, int octaves)
    : m_octaves(octaves)
{
    Rng rng(seed);
    m_permutation.resize(256);
    for (int i = 0; i < 256; ++i)
        m_permutation[size_t(i)] = i;
    for (int i = 255; i > 0; --i)
        std::swap(m_permutation[size_t(i)], m_permutation[size_t(rng.next() % quint64(i + 1))]);
    m_values.resize(256);
    for (double &v : m_values)
        v = rng.range(-1.0, 1.0);
}

double Noise2D::octave(int index, double x, double y) const
{
    x += 19.7 * index;
    y += 7.3 * index;
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    const double tx = fx * fx * (3.0 - 2.0 * fx);
    const double ty = fy * fy * (3.0 - 2.0 * fy);
    // Hashes a cell by permuting the column, adding the row and permuting again, so the pattern
    // does not simply repeat along diagonals.
    auto value = [&](int cx, int cy) {
        return m_values[size_t(m_permutation[size_t((m_permutation[size_t(cx & 255)] + cy) & 255)])];
    };
    const double a = value(ix, iy) + (value(ix + 1, iy) - value(ix, iy)) * tx;
    const double b = value(ix, iy + 1) + (value(ix + 1, iy + 1) - value(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

double Noise2D::at(double x, double y) const
{
    double sum = 0;
    double weight = 1;
    double total = 0;
    double frequency = 1;
    for (int i = 0; i < m_octaves; ++i) {
        sum += weight * octave(i, x * frequency, y * frequency);
        total += weight;
        weight *= 0.5;
        frequency *= 2.07;
    }
    return sum / total;
}

void drawField(QPainter &painter, const QRectF &area, qreal step,
    const std::function<QRgb(double x, double y)> &colourAt)
{
    // The extra sample covers the far edge: width 10 with step 4 gives 3 + 1 samples, at 0, 4, 8
    // and 12. The picture then runs from -2 to 14, so a caller that needs a sharp border has to
    // clip.
    const int w = qCeil(area.width() / step) + 1;
    const int h = qCeil(area.height() / step) + 1;
    QImage field(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < h; ++j) {
        auto *line = reinterpret_cast<QRgb *>(field.scanLine(j));
        for (int i = 0; i < w; ++i)
            line[i] = colourAt(area.left() + i * step, area.top() + j * step);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Sample centres sit on the grid points, so the picture spans one step more.
    painter.drawImage(QRectF(area.left() - step / 2, area.top() - step / 2, w * step, h * step), field);
    painter.restore();
}

} // namespace Effects
