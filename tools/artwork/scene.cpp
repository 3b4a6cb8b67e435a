/*
 * Paints a complete landscape procedurally, from the sky at the back to the title in front, with
 * each layer covering part of the one before. Ridges, clouds, mist and rock come from noise with
 * fixed seeds, and silhouettes are painter paths filled with gradients. One shared sun position
 * drives the glow, the rays, the light on cloud edges, the rims of the ranges and the warmth of
 * the mist. The entry point at the end fixes the layer order and restores the painter's state; the
 * layers in between may leave pen and brush changed.
 */
#include "scene.h"

#include "effects.h"
#include "layout.h"
#include "palette.h"
#include "rng.h"
#include "titlefont.h"

#include <QPainter>
#include <QtMath>

#include <functional>

using namespace Layout;

namespace Scene {

namespace {

// Moving kSun shifts the light computed from it, but not the fixed sky gradient or the shading
// across the crag, which would need adjusting by hand.
const QRectF kArea(0, 0, kWindowWidth, kWindowHeight);
const QPointF kSun(336, 294);

// A mountain range: its ridge follows fractal noise plus an optional shape,
// and the path is closed down to the bottom of the window.
QPainterPath range(
    quint64 seed, qreal base, qreal amplitude, qreal wavelength, const std::function<qreal(qreal)> &lift = {})
{
    // Dividing x by wavelength stretches the noise sideways, so a larger value gives broader
    // hills. y grows downwards, which is why lift is subtracted to raise the ridge.
    const Effects::Noise1D noise(seed, 5);
    QPainterPath p;
    p.moveTo(kArea.left(), kArea.bottom());
    // A point every 2 px; the slack of 0.1 keeps a sample that falls on the right edge from being
    // lost to rounding.
    for (qreal x = kArea.left(); x <= kArea.right() + 0.1; x += 2) {
        qreal y = base + amplitude * noise.at(x / wavelength);
        if (lift)
            y -= lift(x);
        p.lineTo(x, y);
    }
    p.lineTo(kArea.right(), kArea.bottom());
    p.closeSubpath();
    return p;
}

// A bell curve: the full height at centre, about 37% of it one width away and 2% at two widths. It
// has no hard end, so several peaks can be added without steps in the ridge.
qreal peak(qreal x, qreal centre, qreal width, qreal height)
{
    const qreal d = (x - centre) / width;
    return height * std::exp(-d * d);
}

void drawSky(QPainter &painter)
{
    // Above y = 20 and below 340 the gradient goes on with its end colours, so the whole area is
    // covered.
    QLinearGradient sky(0, 20, 0, 340);
    sky.setColorAt(0.0, QColor(0x10, 0x0a, 0x08));
    sky.setColorAt(0.25, QColor(0x28, 0x17, 0x10));
    sky.setColorAt(0.5, QColor(0x5e, 0x33, 0x17));
    sky.setColorAt(0.72, QColor(0xb4, 0x68, 0x26));
    sky.setColorAt(0.88, QColor(0xec, 0xa8, 0x45));
    sky.setColorAt(1.0, QColor(0xf8, 0xcc, 0x78));
    painter.fillRect(kArea, sky);

    // Glow of the low sun beside the castle, flattened by the haze.
    painter.save();
    // With the origin on the sun and y squeezed to 0.7, the round gradient becomes an ellipse 330
    // px wide and 231 px high to each side. The rectangle is given in the squeezed coordinates and
    // is taller to make up for it.
    painter.translate(kSun);
    painter.scale(1.0, 0.7);
    QRadialGradient glow(QPointF(0, 0), 330);
    glow.setColorAt(0.0, QColor(255, 246, 220, 255));
    glow.setColorAt(0.06, QColor(255, 232, 170, 240));
    glow.setColorAt(0.2, QColor(246, 185, 79, 170));
    glow.setColorAt(0.5, QColor(200, 112, 42, 70));
    glow.setColorAt(1.0, QColor(160, 80, 30, 0));
    painter.fillRect(QRectF(-340, -480, 680, 960), glow);
    painter.restore();
}

qreal smoothstep(qreal edge0, qreal edge1, qreal x)
{
    const qreal t = qBound<qreal>(0, (x - edge0) / (edge1 - edge0), 1);
    return t * t * (3 - 2 * t);
}

// 1 at the sun, falling off as a bell curve to about 0.61 at a horizontal distance of reach.
// Vertical distance counts 1.4 times, so with a reach of 240 the same value comes after some 171
// px up or down.
qreal sunProximity(qreal x, qreal y, qreal reach)
{
    const qreal dx = x - kSun.x();
    const qreal dy = (y - kSun.y()) * 1.4;
    return std::exp(-(dx * dx + dy * dy) / (2 * reach * reach));
}

// Takes colours from 0 to 255 and an opacity from 0 to 1, and scales the colours by the opacity as
// premultiplied pixels require. For 255, 210, 150 at 0.5 the result is 128, 105, 75 with alpha
// 128. Only the opacity is clamped, so callers must keep the colours in range.
QRgb premultiplied(qreal r, qreal g, qreal b, qreal a)
{
    a = qBound<qreal>(0, a, 1);
    return qRgba(qRound(r * a), qRound(g * a), qRound(b * a), qRound(a * 255));
}

void drawClouds(QPainter &painter)
{
    // Streaks of cloud: stretched fractal noise in a band of the sky, lit on
    // the side facing the low sun.
    const Effects::Noise2D noise(0x636c6f75, 6);
    // Cloud cover at a point, from 0 to 1. The unequal divisors make the features over five times
    // as long as they are high.
    auto density = [&](double x, double y) {
        const double d = noise.at(x / 160.0, y / 30.0) * 0.5 + 0.5;
        // Fades in from y = 66 to 150 and out from 240 to 300, so clouds keep clear of the top of
        // the sky and of the horizon.
        const double band = smoothstep(66, 150, y) * (1 - smoothstep(240, 300, y));
        // Values up to 0.46 are open sky, and cover is full from about 0.75. In between, 0.6 gives
        // 0.14 * 3.4 = 0.48.
        return qBound(0.0, (d - 0.46) * 3.4, 1.0) * band;
    };
    Effects::drawField(painter, QRectF(0, 20, kWindowWidth, 300), 2, [&](double x, double y) -> QRgb {
        const double d = density(x, y);
        // A transparent pixel, which also saves the second density lookup where there is no cloud.
        if (d <= 0)
            return 0;
        const double dx = kSun.x() - x;
        const double dy = kSun.y() - y;
        // The tiny addition avoids a division by zero at the sun itself.
        const double len = std::hypot(dx, dy) + 1e-6;
        // Compares the cover here with that 7 px nearer the sun. Where it thins out in that
        // direction, the point faces the light: 0.5 here and 0.2 there give 0.3 * 2.6 + 0.1 =
        // 0.88. Inside an even cloud just the base of 0.1 is left.
        const double towardSun = density(x + dx / len * 7, y + dy / len * 7);
        const double lit = qBound(0.0, (d - towardSun) * 2.6 + 0.1, 1.0);
        const double near = sunProximity(x, y, 240);
        const double low = smoothstep(120, 300, y);
        // Shadowed body: dusky bronze, warmer low in the sky.
        double r = 0x22 + (0x7a - 0x22) * low * (0.4 + 0.6 * near);
        double g = 0x14 + (0x42 - 0x14) * low * (0.4 + 0.6 * near);
        double b = 0x0d + (0x1c - 0x0d) * low * (0.4 + 0.6 * near);
        // Lit edge: pale gold close to the sun, dull amber far from it.
        const double litR = 0xa0 + (0xff - 0xa0) * near;
        const double litG = 0x5a + (0xd8 - 0x5a) * near;
        const double litB = 0x22 + (0x92 - 0x22) * near;
        // Far from the sun the lit colour is still mixed in at 35% of its strength, so distant
        // clouds keep some modelling.
        const double k = lit * (0.35 + 0.65 * near);
        r += (litR - r) * k;
        g += (litG - g) * k;
        b += (litB - b) * k;
        // Even the thickest cloud stays at 90%, letting a little of the sky through.
        return premultiplied(r, g, b, d * 0.9);
    });
}

void drawRays(QPainter &painter)
{
    Rng rng(0x72617973);
    QPainterPath rays;
    for (int i = 0; i < 9; ++i) {
        // With y pointing down, angles from 205 to 335 degrees fan out above the sun, 270 being
        // straight up.
        const qreal a = qDegreesToRadians(rng.range(205, 335));
        const qreal spread = qDegreesToRadians(rng.range(1.5, 4.0));
        const qreal length = 460;
        QPolygonF wedge;
        wedge << kSun << kSun + QPointF(std::cos(a - spread), std::sin(a - spread)) * length
              << kSun + QPointF(std::cos(a + spread), std::sin(a + spread)) * length;
        rays.addPolygon(wedge);
        rays.closeSubpath();
    }
    // The fade reaches zero at 440 px, before the wedges of 460 px end, so their cut-off ends
    // never show.
    QRadialGradient fade(kSun, 440);
    fade.setColorAt(0, QColor(255, 232, 170, 40));
    fade.setColorAt(0.6, QColor(255, 232, 170, 14));
    fade.setColorAt(1, QColor(255, 232, 170, 0));
    painter.save();
    // Screen can only brighten what is below, so the rays add light without veiling the sky.
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    Effects::drawSoftPath(painter, rays, fade, 9);
    painter.restore();
}

// A range filled with its colour and lit along its sun-facing top: the light
// falls off with the distance to the sun, given by reach.
void fillLitRange(QPainter &painter, const QPainterPath &shape, const QBrush &fill, const QColor &rim,
    qreal rimWidth, qreal reach = 380)
{
    // The body goes down first and the rim on top of it. The rim is the shape minus a copy shifted
    // mainly downwards by rimWidth, which leaves a thin sliver along the upper edges.
    painter.fillPath(shape, fill);
    // Path arithmetic rather than a clip: the raster engine's clips are not
    // antialiased.
    const QPainterPath edge = shape.subtracted(shape.translated(rimWidth * 0.4, rimWidth));
    QRadialGradient light(kSun, reach);
    light.setColorAt(0, rim);
    // The colour stays the same while the opacity falls, so the rim fades out without changing its
    // hue. A rim alpha of 120 drops to 24 at 0.7 of reach and to 0 at reach.
    QColor faded = rim;
    faded.setAlpha(rim.alpha() / 5);
    light.setColorAt(0.7, faded);
    faded.setAlpha(0);
    light.setColorAt(1, faded);
    painter.fillPath(edge, light);
}

// Faint strata and speckle over rock, so that large ranges are not flat.
void drawRockTexture(QPainter &painter, const QPainterPath &shape, quint64 seed, qreal strength)
{
    const Effects::Noise2D noise(seed, 5);
    painter.save();
    // A clip is enough here: the texture is too faint for its jagged edge to show.
    painter.setClipPath(shape, Qt::IntersectClip);
    Effects::drawField(painter, shape.boundingRect(), 2, [&](double x, double y) -> QRgb {
        // The skewed coordinates tilt the strata, which drop about 1 px for every 4 px to the
        // right and are drawn out along that slope.
        const double n = noise.at((x + y * 0.6) / 26.0, (y - x * 0.25) / 9.0);
        // Light grains get 0.6 of the strength of dark ones, so the texture darkens the rock more
        // than it brightens it. At strength 0.12, a noise of 0.5 gives an opacity of 0.036, and
        // -0.5 gives 0.06.
        if (n > 0)
            return premultiplied(255, 210, 150, n * strength * 0.6);
        return premultiplied(0, 0, 0, -n * strength);
    });
    painter.restore();
}

// A band of mist, thicker in patches and warmer close to the sun.
void drawHaze(QPainter &painter, qreal top, qreal bottom, qreal alpha, quint64 seed)
{
    const Effects::Noise2D noise(seed, 4);
    // bottom must lie below top, because half is a divisor further down. For 318 and 352, middle
    // is 335 and half is 17, and the field painted runs from 301 to 369.
    const qreal middle = (top + bottom) / 2;
    const qreal half = (bottom - top) / 2;
    Effects::drawField(
        painter, QRectF(0, top - half, kWindowWidth, 4 * half), 2, [&](double x, double y) -> QRgb {
            const double across = (y - middle) / half;
            // 0 in the middle and 1 at top or bottom, where the mist still has 20% of its
            // strength. The field extends to a distance of 2, where under 0.2% is left, so its
            // border cannot be seen.
            const double envelope = std::exp(-across * across * 1.6);
            const double patch = 0.55 + 0.45 * noise.at(x / 90.0, y / 14.0);
            const double near = sunProximity(x, y, 300);
            return premultiplied(0xc8 + (0xff - 0xc8) * near, 0x8c + (0xe2 - 0x8c) * near,
                0x55 + (0xa8 - 0x55) * near, alpha * envelope * patch);
        });
}

void drawFarRanges(QPainter &painter)
{
    // Tall distant peaks on the right, pale with distance.
    const QPainterPath peaks = range(11, 250, 26, 70,
        [](qreal x) { return peak(x, 760, 90, 115) + peak(x, 880, 60, 70) + peak(x, 610, 70, 55); });
    // The gradient is fitted to the ridge: at x = 760 the peaks lift it by about 117, from 250 to
    // 133 before noise, close to the start at 130.
    QLinearGradient peakFill(0, 130, 0, 300);
    peakFill.setColorAt(0, QColor(0x7e, 0x4e, 0x31));
    peakFill.setColorAt(1, QColor(0xa8, 0x66, 0x30));
    fillLitRange(painter, peaks, peakFill, QColor(0xf2, 0xc0, 0x78, 120), 1.2, 320);
    drawRockTexture(painter, peaks, 0x7065616b, 0.12);

    // Lies in front of the peaks and hides their lower part. The mist that follows covers its own
    // ridge line and separates it from the next layer.
    const QPainterPath far = range(23, 318, 22, 60);
    QLinearGradient farFill(0, 290, 0, 360);
    farFill.setColorAt(0, QColor(0xa6, 0x62, 0x30));
    farFill.setColorAt(1, QColor(0x8a, 0x4e, 0x24));
    painter.fillPath(far, farFill);
    drawHaze(painter, 318, 352, 0.55, 0x68617a31);
}

QPainterPath castle()
{
    QPainterPath c;
    // The towers, roofs and walls overlap, and with the default odd-even rule the overlaps would
    // become holes. The parts all run clockwise, so their windings add up; a new part should do
    // the same.
    c.setFillRule(Qt::WindingFill);
    struct Tower
    {
        // x is the middle of the tower, top the height of its wall's upper end and roof the height
        // of the cone above. The keep with 214, 19, 170, 40 spans x from 204.5 to 223.5, and its
        // tip is at y = 130.
        qreal x, width, top, roof;
    };
    // A tall keep in the middle, towers stepping down the crag on both sides.
    const Tower towers[] = {
        { 174, 9, 228, 15 },
        { 186, 12, 208, 24 },
        { 199, 14, 190, 30 },
        { 214, 19, 170, 40 },
        { 229, 13, 186, 30 },
        { 242, 13, 204, 22 },
        { 254, 8, 222, 14 },
    };
    for (const Tower &t : towers) {
        // The walls go down to 330, well below the crag's top near 264, so no gap opens where the
        // jagged rock dips.
        c.addRect(QRectF(t.x - t.width / 2, t.top, t.width, 330 - t.top));
        // Corbelled parapet under the roof.
        c.addRect(QRectF(t.x - t.width / 2 - 1.2, t.top - 1, t.width + 2.4, 3));
        QPolygonF roof;
        roof << QPointF(t.x - t.width / 2 - 1.5, t.top) << QPointF(t.x, t.top - t.roof)
             << QPointF(t.x + t.width / 2 + 1.5, t.top);
        c.addPolygon(roof);
        c.closeSubpath();
        // A roof of exactly 22 gets no flag, so four of the towers carry one. The pole reaches 1
        // px into the roof to join it without a gap.
        if (t.roof > 22) {
            const qreal tip = t.top - t.roof;
            c.addRect(QRectF(t.x - 0.45, tip - 10, 0.9, 11));
            QPolygonF flag;
            flag << QPointF(t.x + 0.4, tip - 10) << QPointF(t.x + 9, tip - 8.2)
                 << QPointF(t.x + 0.4, tip - 6.2);
            c.addPolygon(flag);
            c.closeSubpath();
        }
    }
    // Curtain walls with battlements.
    for (const QLineF wall :
        { QLineF(170, 244, 192, 244), QLineF(190, 226, 238, 226), QLineF(236, 240, 258, 240) }) {
        // A wall is given as a level line from left to right: dx() is its width, so the second x
        // must be the larger.
        c.addRect(QRectF(wall.x1(), wall.y1(), wall.dx(), 330 - wall.y1()));
        // Merlons 2.2 px wide every 4.4 px leave gaps of equal width, and they sink 0.2 px into
        // the wall so that no seam shows.
        for (qreal x = wall.x1() + 0.5; x < wall.x2() - 2; x += 4.4)
            c.addRect(QRectF(x, wall.y1() - 2.6, 2.2, 2.8));
    }
    return c;
}

// The rock the castle stands on: steep jagged flanks under a narrow top,
// widening into the range around it.
QPainterPath crag()
{
    const Effects::Noise1D jag(0x63726167, 4);
    const qreal top = 264;
    const qreal base = 386;
    // Sheer just under the walls, spreading towards the foot.
    auto flank = [](qreal t) { return std::pow(t, 1.35); };
    QPolygonF outline;
    // The outline is one continuous walk: up the left flank, across the top, down the right flank,
    // then closed along the foot. Points added out of this order would make it cross itself.
    for (qreal y = base; y >= top; y -= 1.5) {
        // t is 0 at the top and 1 at the foot. The loops keep y between the two, so the fractional
        // power in flank never gets a negative number. Halfway down flank gives 0.39, which puts
        // the left edge near x = 136 before the jags.
        const qreal t = (y - top) / (base - top);
        outline << QPointF(172 - 92 * flank(t) - 7 * jag.at(y / 6.0) * (0.3 + t), y);
    }
    for (qreal x = 172; x <= 258; x += 2)
        outline << QPointF(x, top - 2 + 5 * jag.at(x / 7.0 + 40));
    for (qreal y = top; y <= base; y += 1.5) {
        const qreal t = (y - top) / (base - top);
        // The factor 0.3 + t makes the rock rougher towards the foot. The offsets of 40 and 80
        // read other stretches of the same noise, so the flanks do not mirror each other.
        outline << QPointF(258 + 96 * flank(t) + 7 * jag.at(y / 6.0 + 80) * (0.3 + t), y);
    }
    QPainterPath p;
    p.addPolygon(outline);
    p.closeSubpath();
    return p;
}

// Cracks and ledges down a cliff: noise stretched along the fall line.
void drawCliffTexture(QPainter &painter, const QPainterPath &shape, quint64 seed)
{
    const Effects::Noise2D noise(seed, 4);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    Effects::drawField(painter, shape.boundingRect(), 1.5, [&](double x, double y) -> QRgb {
        // One noise serves twice: sampled narrow and tall it gives cracks, sampled wide and flat
        // it gives ledges.
        const double n = noise.at(x / 5.0, y / 26.0);
        const double ledge = noise.at(x / 40.0 + 9, y / 4.0);
        const double near = sunProximity(x, y, 160);
        // Cracks take precedence where both occur. Below both thresholds the pixel stays clear, so
        // most of the detail is sparse marks, not an even grain.
        if (n > 0.25)
            return premultiplied(0, 0, 0, (n - 0.25) * 0.7);
        if (ledge > 0.45)
            return premultiplied(255, 200, 120, (ledge - 0.45) * 0.5 * (0.3 + near));
        return 0;
    });
    painter.restore();
}

void drawBirds(QPainter &painter)
{
    const QPointF birds[] = { { 318, 158 }, { 331, 150 }, { 340, 163 }, { 300, 172 } };
    const qreal spans[] = { 5, 4, 3.5, 3 };
    QPainterPath flock;
    // Points and spans are matched by index, so both arrays need an entry for each of the four
    // passes. w is half a wingspan; two curves meet at the body, with the wing tips 0.35 w above
    // it.
    for (int i = 0; i < 4; ++i) {
        const QPointF b = birds[i];
        const qreal w = spans[i];
        flock.moveTo(b + QPointF(-w, -w * 0.35));
        flock.quadTo(b + QPointF(-w * 0.45, -w * 0.5), b);
        flock.quadTo(b + QPointF(w * 0.45, -w * 0.5), b + QPointF(w, -w * 0.35));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x24, 0x14, 0x0a), 1.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(flock);
}

void drawSun(QPainter &painter)
{
    // Drawn over the clouds: the low sun burns through them.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    QRadialGradient bloom(kSun, 170);
    bloom.setColorAt(0, QColor(255, 246, 214, 255));
    bloom.setColorAt(0.07, QColor(255, 232, 160, 230));
    bloom.setColorAt(0.22, QColor(246, 185, 79, 120));
    bloom.setColorAt(0.55, QColor(200, 110, 40, 36));
    bloom.setColorAt(1, QColor(200, 110, 40, 0));
    // The square just encloses the bloom's radius of 170, where its opacity has reached zero, so
    // no edge appears.
    painter.fillRect(QRectF(kSun.x() - 170, kSun.y() - 170, 340, 340), bloom);
    painter.restore();
    // The disc is painted after the restore, in the normal mode, to be a solid colour whatever
    // clouds lie behind it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xf8, 0xe4));
    painter.drawEllipse(kSun, 9, 9);
}

void drawCragAndCastle(QPainter &painter)
{
    // The castle first: the crag drawn over it hides its foundations.
    const QPainterPath keep = castle();
    fillLitRange(painter, keep, QColor(0x2c, 0x19, 0x0e), QColor(0xf0, 0xb0, 0x58), 1.3, 200);

    // Tries 40 spots. Both coordinates are drawn before the test, so a rejected spot uses up as
    // many random numbers as an accepted one, and changing a tower does not move the other
    // candidates.
    Rng rng(0x77696e64);
    QPainterPath windows;
    for (int i = 0; i < 40; ++i) {
        const qreal x = rng.range(168, 258);
        const qreal y = rng.range(196, 262);
        // The box tested is larger than the window, leaving 1.7 px of wall at the sides and 2.3 px
        // above and below. Windows therefore never touch the sky or a tower's edge.
        if (!keep.contains(QRectF(x - 2.5, y - 4, 5, 8)))
            continue;
        windows.addRoundedRect(QRectF(x - 0.8, y - 1.7, 1.6, 3.4), 0.8, 0.8);
    }
    Effects::drawSoftPath(painter, windows, QColor(255, 180, 80, 190), 2.5);
    painter.fillPath(windows, QColor(0xff, 0xe2, 0x9e));

    // The crag is merged into the range before filling, so the rim light follows the common
    // skyline and no lit seam runs where the two meet.
    const QPainterPath mid = range(37, 356, 16, 55, [](qreal x) {
        return peak(x, 90, 70, 22) + peak(x, 360, 50, 12);
    }).united(crag());
    QLinearGradient midFill(0, 260, 0, 420);
    midFill.setColorAt(0, QColor(0x4a, 0x2a, 0x15));
    midFill.setColorAt(0.5, QColor(0x3a, 0x22, 0x11));
    midFill.setColorAt(1, QColor(0x28, 0x17, 0x0c));
    fillLitRange(painter, mid, midFill, QColor(0xf6, 0xb9, 0x4f, 200), 1.4, 200);
    drawRockTexture(painter, mid, 0x6d696431, 0.12);
    // The fixed seed makes this the same outline as the one merged above. It is needed alone so
    // that shade and cracks stay off the range around it.
    const QPainterPath rock = crag();
    // The flank turned from the sun lies in shadow; the other catches it.
    QLinearGradient shade(150, 0, 300, 0);
    shade.setColorAt(0, QColor(10, 6, 3, 150));
    shade.setColorAt(0.6, QColor(10, 6, 3, 40));
    shade.setColorAt(1, QColor(246, 185, 79, 40));
    painter.fillPath(rock, shade);
    drawCliffTexture(painter, rock, 0x636c6966);
    drawHaze(painter, 352, 384, 0.5, 0x68617a32);
}

void drawNearHills(QPainter &painter)
{
    // The hill at x = 40 lifts the ridge to about 368 before noise, which is where the fill's
    // gradient begins.
    const QPainterPath near = range(51, 408, 22, 48, [](qreal x) { return peak(x, 40, 90, 40); });
    QLinearGradient nearFill(0, 370, 0, 500);
    nearFill.setColorAt(0, QColor(0x33, 0x1e, 0x10));
    nearFill.setColorAt(1, QColor(0x1c, 0x11, 0x09));
    fillLitRange(painter, near, nearFill, QColor(0xd8, 0x8e, 0x40, 120), 1.2, 260);
    drawRockTexture(painter, near, 0x6e656172, 0.25);
    drawHaze(painter, 418, 442, 0.32, 0x68617a33);
}

QPainterPath pine(qreal x, qreal baseY, qreal height)
{
    QPainterPath p;
    const qreal w = height * 0.34;
    QPolygonF tree;
    // The outline starts at the tip, goes down the right side and comes back up the left in
    // reverse order. Each tier adds an outer point and a notch drawn in to 45% of its width.
    tree << QPointF(x, baseY - height);
    const int tiers = 6;
    for (int i = 1; i <= tiers; ++i) {
        const qreal y = baseY - height + height * i / tiers;
        // Tiers widen from 37.5% of w at the top to all of it at the bottom: a tree 50 px high has
        // w = 17, so half goes from about 3.2 to 8.5.
        const qreal half = w * (0.25 + 0.75 * i / tiers) / 2;
        tree << QPointF(x + half, y) << QPointF(x + half * 0.45, y - height * 0.03);
    }
    for (int i = tiers; i >= 1; --i) {
        const qreal y = baseY - height + height * i / tiers;
        const qreal half = w * (0.25 + 0.75 * i / tiers) / 2;
        tree << QPointF(x - half * 0.45, y - height * 0.03) << QPointF(x - half, y);
    }
    p.addPolygon(tree);
    p.closeSubpath();
    // The trunk goes 4 px below baseY, to root the tree in the ground.
    p.addRect(QRectF(x - 1, baseY - 2, 2, 6));
    return p;
}

void drawForeground(QPainter &painter)
{
    QPainterPath ground
        = range(67, 466, 16, 40, [](qreal x) { return peak(x, 30, 80, 60) + peak(x, 395, 60, 22); });
    // Trees overlap the ground and each other; the winding rule keeps those overlaps solid, where
    // the odd-even rule would cut holes.
    ground.setFillRule(Qt::WindingFill);
    Rng rng(0x70696e65);
    for (int i = 0; i < 9; ++i) {
        // Five trees stand at the left and four at the right, which leaves the middle open.
        const qreal x = i < 5 ? rng.range(34, 110) : rng.range(330, 410);
        ground.addPath(pine(x, rng.range(440, 470), rng.range(30, 62)));
    }
    fillLitRange(painter, ground, QColor(0x12, 0x0b, 0x07), QColor(0xa0, 0x58, 0x22, 110), 1.0, 300);

    // Glow of the fires in the valley below, where the sparks come from.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    // Squeezed to 0.45 in height, the round glow becomes a flat pool of light 230 px wide and
    // about 104 px high to each side.
    painter.translate(210, 500);
    painter.scale(1.0, 0.45);
    QRadialGradient fire(QPointF(0, 0), 230);
    fire.setColorAt(0, QColor(246, 150, 60, 120));
    fire.setColorAt(0.5, QColor(200, 90, 30, 45));
    fire.setColorAt(1, QColor(120, 50, 20, 0));
    painter.fillRect(QRectF(-240, -240, 480, 480), fire);
    painter.restore();
}

void drawVignette(QPainter &painter)
{
    painter.save();
    // The picture stays clear up to 0.55 of the radius, which is 341 px sideways and about 246 px
    // up or down, and then darkens to two thirds black.
    painter.translate(300, 300);
    painter.scale(1.0, 0.72);
    QRadialGradient v(QPointF(0, 0), 620);
    v.setColorAt(0.0, QColor(0, 0, 0, 0));
    v.setColorAt(0.55, QColor(8, 5, 3, 0));
    v.setColorAt(1.0, QColor(8, 5, 3, 170));
    painter.fillRect(QRectF(-700, -700, 1400, 1400), v);
    painter.restore();
}

void drawTitle(QPainter &painter, const TitleFont &titleFont)
{
    const QPointF origin(214, 398);
    const QPainterPath title = titleFont.centredText(QStringLiteral("Merovane"), 64, origin, 1.5);

    // Dark halo so the letters stand out of the mist, then a warm glow.
    Effects::drawSoftPath(painter, title.translated(0, 3), QColor(10, 6, 3, 220), 6);
    Effects::drawSoftPath(painter, title, QColor(246, 185, 79, 90), 14);

    const QRectF box = title.boundingRect();
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.0, QColor(0xff, 0xf7, 0xd8));
    fill.setColorAt(0.35, Palette::paleGold);
    fill.setColorAt(0.55, Palette::brightGold);
    fill.setColorAt(0.8, QColor(0xc9, 0x7e, 0x2a));
    fill.setColorAt(1.0, QColor(0x8d, 0x48, 0x0d));
    painter.setPen(QPen(QColor(0x2a, 0x14, 0x06), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(title);
    // A bright edge along the top of each letter.
    painter.fillPath(title, QColor(255, 252, 236));
    // The overlap of the letters with a copy 0.9 px lower leaves out a thin strip along their
    // upper edges, where the pale fill beneath remains visible.
    painter.fillPath(title.intersected(title.translated(0, 0.9)), fill);

    // Divider under the name: fading gold rules around a diamond.
    const qreal y = box.bottom() + 12;
    // The rules are centred on the same x as the letters. They begin 10 px out, 5 px clear of the
    // diamond's tips, and fade to nothing at 130 px.
    const qreal cx = origin.x();
    for (int side : { -1, 1 }) {
        QLinearGradient rule(cx, y, cx + side * 130, y);
        rule.setColorAt(0, Palette::gold);
        rule.setColorAt(1, QColor(238, 178, 69, 0));
        painter.setPen(QPen(QBrush(rule), 1.4));
        painter.drawLine(QPointF(cx + side * 10, y), QPointF(cx + side * 130, y));
    }
    QPainterPath diamond;
    diamond.moveTo(cx, y - 5);
    diamond.lineTo(cx + 5, y);
    diamond.lineTo(cx, y + 5);
    diamond.lineTo(cx - 5, y);
    diamond.closeSubpath();
    painter.setPen(QPen(QColor(0x2a, 0x14, 0x06), 1));
    painter.setBrush(Palette::brightGold);
    painter.drawPath(diamond);
}

} // namespace

// The order is the depth of the picture, so a layer moved up or down here changes what it hides.
// The sun follows the clouds to shine through them, and the title comes after the vignette so that
// it is not darkened.
void draw(QPainter &painter, const TitleFont &titleFont)
{
    painter.save();
    drawSky(painter);
    drawClouds(painter);
    drawSun(painter);
    drawRays(painter);
    drawBirds(painter);
    drawFarRanges(painter);
    drawCragAndCastle(painter);
    drawNearHills(painter);
    drawForeground(painter);
    drawVignette(painter);
    drawTitle(painter, titleFont);
    painter.restore();
}

} // namespace Scene
