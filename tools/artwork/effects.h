#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>

#include <functional>
#include <vector>

class QPainter;

// Blur and noise helpers shared by the drawing steps. Paths and brushes are in
// the painter's logical (window) coordinates; blur radii are in window pixels.
namespace Effects {

// Three box passes each way, which is close to a Gaussian of sigma ~ radius.
QImage blurred(const QImage &image, int devicePixels);

// Fills the path with the brush into a side layer, blurs it and composites it
// through the painter's current clip and composition mode.
void drawSoftPath(
    QPainter &painter, const QPainterPath &path, const QBrush &brush, qreal blurRadius, qreal opacity = 1.0);

// Darkens the inside of the path towards its edge, as if it were recessed.
void drawInnerShadow(QPainter &painter, const QPainterPath &path, const QColor &color, qreal blurRadius);

// Adds a faint deterministic brushed grain to the opaque pixels inside the
// rectangle (device pixels): each row is lifted or lowered by up to amplitude
// levels, which reads as brushed metal and costs the PNG encoder little.
void addGrain(QImage &image, const QRect &deviceRect, int amplitude, quint64 seed);

// Smooth 1-D fractal noise in [-1, 1], the same for the same seed.
class Noise1D
{
public:
    Noise1D(quint64 seed, int octaves);
    double at(double x) const;

private:
    double octave(int index, double x) const;
    std::vector<double> m_lattice;
    int m_octaves;
};

// Smooth 2-D fractal value noise in [-1, 1], the same for the same seed.
class Noise2D
{
public:
    Noise2D(quint64 seed, int octaves);
    double at(double x, double y) const;

private:
    double octave(int index, double x, double y) const;
    std::vector<int> m_permutation;
    std::vector<double> m_values;
    int m_octaves;
};

// Paints a picture computed point by point: colourAt gets window coordinates
// and returns a premultiplied colour. It is sampled every step window pixels
// and scaled up smoothly into area, which suits soft things such as clouds.
void drawField(QPainter &painter, const QRectF &area, qreal step,
    const std::function<QRgb(double x, double y)> &colourAt);

} // namespace Effects
