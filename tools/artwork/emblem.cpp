/*
 * Builds the shield from closed vector paths scaled into a given box, so one drawing serves many
 * sizes. The path helpers work in unit coordinates; drawShield layers their results from back to
 * front as rim, dark field and charge, and picks its variant by the height in device pixels.
 * drawCrest sets that shield on a dark disc in window coordinates, while icon paints it into a
 * fresh transparent image. The larger variant takes its M from the title font, which main loads
 * before calling here.
 */
#include "emblem.h"

#include "effects.h"
#include "layout.h"
#include "palette.h"
#include "titlefont.h"

#include <QPainter>

using namespace Layout;

namespace Emblem {

namespace {

// A heater shield in a unit box: a dipped top edge, straight flanks and a
// curved point.
QPainterPath shieldPath(const QRectF &r)
{
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    QPainterPath p;
    p.moveTo(at(0.0, 0.02));
    // The control point at 0.14 pulls the middle of the edge down to 0.08, half way between it and
    // the corners at 0.02.
    p.quadTo(at(0.5, 0.14), at(1.0, 0.02));
    p.lineTo(at(0.98, 0.46));
    p.cubicTo(at(0.96, 0.74), at(0.74, 0.9), at(0.5, 1.0));
    p.cubicTo(at(0.26, 0.9), at(0.04, 0.74), at(0.02, 0.46));
    p.closeSubpath();
    return p;
}

// Moves the sides in by a fraction of the width, the top slightly more and the bottom about a
// third more: the flanks slant into the point, so an equal shift would leave the rim thinner
// there.
QRectF inset(const QRectF &r, qreal fraction)
{
    const qreal d = r.width() * fraction;
    return r.adjusted(d, d * 1.05, -d, -d * 1.35);
}

// A flame standing on base: two tongues, the taller one flicking left.
QPainterPath flame(const QPointF &base, qreal height)
{
    const qreal h = height;
    const qreal w = height * 0.56;
    // y is negated so that heights count upwards from the base, against the painter's downward
    // axis.
    auto at = [&](qreal x, qreal y) { return base + QPointF(x * w, -y * h); };
    QPainterPath p;
    p.moveTo(at(0, 0));
    p.cubicTo(at(-0.62, 0), at(-0.7, 0.42), at(-0.28, 0.68));
    p.cubicTo(at(-0.08, 0.8), at(-0.12, 0.92), at(-0.32, 1.0));
    p.cubicTo(at(0.22, 0.9), at(0.34, 0.68), at(0.18, 0.5));
    p.cubicTo(at(0.42, 0.56), at(0.5, 0.66), at(0.44, 0.8));
    p.cubicTo(at(0.72, 0.6), at(0.66, 0.2), at(0.4, 0.06));
    p.cubicTo(at(0.28, 0), at(0.14, 0), at(0, 0));
    p.closeSubpath();
    return p;
}

// A heavy geometric M for the small sizes, where the face's thin diagonals
// would blur; its box is snapped to whole device pixels.
QPainterPath blockLetter(const QRectF &box)
{
    const QPolygonF unit({ { 0, 1 }, { 0, 0 }, { 0.3, 0 }, { 0.5, 0.5 }, { 0.7, 0 }, { 1, 0 }, { 1, 1 },
        { 0.74, 1 }, { 0.74, 0.5 }, { 0.56, 0.96 }, { 0.44, 0.96 }, { 0.26, 0.5 }, { 0.26, 1 } });
    QPolygonF letter;
    for (const QPointF &p : unit)
        letter << QPointF(box.left() + p.x() * box.width(), box.top() + p.y() * box.height());
    QPainterPath path;
    path.addPolygon(letter);
    path.closeSubpath();
    return path;
}

} // namespace

void drawShield(QPainter &painter, const QRectF &box, const TitleFont &titleFont)
{
    painter.save();
    // Taking the painter's scale into account, 48 units at 1.6 give 76.8 and full detail, while a
    // 32 pixel icon gives 30.72 and the simple form. Reading m22 presumes a painter that is scaled
    // and moved but not rotated.
    const qreal devicePixels = box.height() * painter.transform().m22();
    const bool small = devicePixels < 40;
    const QRectF r(box.center().x() - box.height() * 0.42, box.top(), box.height() * 0.84, box.height());

    // Gold rim.
    const QPainterPath outer = shieldPath(r);
    QLinearGradient metal(r.topLeft(), r.bottomRight());
    metal.setColorAt(0, Palette::paleGold);
    metal.setColorAt(0.35, Palette::brightGold);
    metal.setColorAt(0.7, QColor(0xb0, 0x6c, 0x22));
    metal.setColorAt(1, Palette::gold);
    painter.fillPath(outer, metal);
    painter.setBrush(Qt::NoBrush);
    // The pen keeps at least 0.6 device pixels, divided by the scale to get logical units. On a 16
    // pixel icon the shield is 12.9 wide, and 0.018 of that would be just 0.23.
    painter.setPen(QPen(QColor(0x2a, 0x14, 0x06), qMax(r.width() * 0.018, 0.6 / painter.transform().m11())));
    painter.drawPath(outer);

    // Dark field.
    const QRectF fieldBox = inset(r, small ? 0.11 : 0.09);
    const QPainterPath field = shieldPath(fieldBox);
    QRadialGradient fieldFill(
        fieldBox.center() - QPointF(0, fieldBox.height() * 0.25), fieldBox.height() * 0.8);
    fieldFill.setColorAt(0, QColor(0x5a, 0x37, 0x1d));
    fieldFill.setColorAt(0.6, Palette::bronze);
    fieldFill.setColorAt(1, Palette::deepBronze);
    painter.fillPath(field, fieldFill);
    if (!small) {
        painter.setPen(QPen(QColor(0x1a, 0x0c, 0x04), r.width() * 0.015));
        painter.drawPath(field);
        painter.setPen(QPen(QColor(238, 178, 69, 130), r.width() * 0.01));
        painter.drawPath(shieldPath(inset(fieldBox, 0.06)));
    }

    // The M, and a flame above it on the larger sizes.
    QPainterPath charge;
    if (small) {
        // Snap the letter's box to the device pixel grid.
        const QTransform toDevice = painter.transform();
        const QTransform toLogical = toDevice.inverted();
        const QRectF wanted = toDevice.mapRect(QRectF(fieldBox.center().x() - fieldBox.width() * 0.39,
            fieldBox.top() + fieldBox.height() * 0.17, fieldBox.width() * 0.78, fieldBox.height() * 0.52));
        // On a 16 pixel icon the wanted box, about 4.08 to 11.92 across and 3.84 to 10.06 down,
        // becomes 4 to 12 and 4 to 10. It is mapped back afterwards because the painter applies
        // its transform again.
        const QRectF snapped(QPointF(qRound(wanted.left()), qRound(wanted.top())),
            QPointF(qRound(wanted.right()), qRound(wanted.bottom())));
        charge = blockLetter(toLogical.mapRect(snapped));
    } else {
        const QPointF letterOrigin(fieldBox.center().x(), fieldBox.top() + fieldBox.height() * 0.76);
        charge = titleFont.centredText(QStringLiteral("M"), fieldBox.height() * 0.62, letterOrigin);
        charge.addPath(flame(QPointF(fieldBox.center().x(), fieldBox.top() + fieldBox.height() * 0.33),
            fieldBox.height() * 0.27));
    }
    // The gradient spans the joint bounds, so on larger sizes it runs from the flame down to the
    // foot of the M instead of restarting in each.
    const QRectF chargeBox = charge.boundingRect();
    QLinearGradient chargeFill(chargeBox.topLeft(), chargeBox.bottomLeft());
    chargeFill.setColorAt(0, QColor(0xff, 0xf6, 0xd4));
    chargeFill.setColorAt(0.45, Palette::brightGold);
    chargeFill.setColorAt(1, QColor(0xc0, 0x76, 0x24));
    // The outline goes under the fill, which covers the inner half of the stroke; drawn
    // afterwards, it would eat into the letter.
    if (!small) {
        painter.setPen(
            QPen(QColor(0x14, 0x08, 0x02), r.width() * 0.02, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(charge);
    }
    painter.fillPath(charge, chargeFill);
    painter.restore();
}

void drawCrest(QPainter &painter, const TitleFont &titleFont)
{
    painter.save();
    const QPointF c = Frame::crestCentre;
    // 33 units, the same radius as the crest part of the frame's gold line, which is inset by 7.
    const qreal radius = Frame::crestRadius - 7;
    QPainterPath disc;
    disc.addEllipse(c, radius, radius);
    QRadialGradient fill(c - QPointF(0, radius * 0.4), radius * 1.3);
    fill.setColorAt(0, QColor(0x4a, 0x2f, 0x1a));
    fill.setColorAt(1, QColor(0x14, 0x0c, 0x07));
    painter.fillPath(disc, fill);
    Effects::drawInnerShadow(painter, disc, QColor(0, 0, 0, 200), 4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(238, 178, 69, 120), 1));
    painter.drawEllipse(c, radius - 4, radius - 4);
    // Drawn last because the shield's upper corners reach about 31 units from the centre, across
    // the ring at 29.
    drawShield(painter, QRectF(c.x() - 24, c.y() - 25, 48, 48), titleFont);
    painter.restore();
}

QImage icon(int size, const TitleFont &titleFont)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the image is converted.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // From 64 pixels up the wider margin leaves room for the soft shadow; smaller icons have
        // none and give the space to the shield.
        const qreal margin = size >= 64 ? size * 0.05 : size * 0.02;
        const QRectF box(margin, margin, size - 2 * margin, size - 2 * margin);
        if (size >= 64) {
            QPainterPath shadow;
            shadow.addEllipse(
                box.center() + QPointF(0, size * 0.02), box.width() * 0.36, box.height() * 0.44);
            Effects::drawSoftPath(p, shadow, QColor(0, 0, 0, 120), size * 0.03);
        }
        drawShield(p, box, titleFont);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace Emblem
