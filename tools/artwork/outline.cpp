#include "outline.h"

#include "effects.h"
#include "layout.h"
#include "palette.h"

#include <QPainter>
#include <QtMath>

using namespace Layout;

namespace Outline {

namespace {

// Qt's arc angles: degrees, counter-clockwise on screen, 0 at three o'clock.
qreal angleOf(const QPointF &centre, const QPointF &point)
{
    return qRadiansToDegrees(std::atan2(-(point.y() - centre.y()), point.x() - centre.x()));
}

// Arc around centre from the path's current point to end; positive sweeps
// are counter-clockwise (concave here, as the outline runs clockwise).
void arcTo(QPainterPath &path, const QPointF &centre, qreal radius, const QPointF &end, bool counterClockwise)
{
    const qreal start = angleOf(centre, path.currentPosition());
    qreal sweep = angleOf(centre, end) - start;
    if (counterClockwise && sweep < 0)
        sweep += 360;
    if (!counterClockwise && sweep > 0)
        sweep -= 360;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start, sweep);
}

// A circle bulging out of a horizontal edge, joined to it by concave fillets.
// outward is -1 for the top edge (bulging up) and +1 for the bottom edge; the
// outline runs left to right along the top and right to left along the bottom.
void bump(QPainterPath &path, qreal edgeY, const QPointF &centre, qreal radius, qreal fillet, int outward)
{
    const qreal filletY = edgeY + outward * fillet;
    const qreal dy = centre.y() - filletY;
    const qreal dx = std::sqrt(qMax<qreal>(0, (radius + fillet) * (radius + fillet) - dy * dy));
    const int along = outward < 0 ? 1 : -1;
    const QPointF firstFillet(centre.x() - along * dx, filletY);
    const QPointF secondFillet(centre.x() + along * dx, filletY);
    auto touch = [&](const QPointF &filletCentre) {
        const QPointF d = filletCentre - centre;
        return centre + d * (radius / std::hypot(d.x(), d.y()));
    };
    path.lineTo(firstFillet.x(), edgeY);
    arcTo(path, firstFillet, fillet, touch(firstFillet), true);
    arcTo(path, centre, radius, touch(secondFillet), false);
    arcTo(path, secondFillet, fillet, QPointF(secondFillet.x(), edgeY), true);
}

} // namespace

QPainterPath path(qreal inset)
{
    const QRectF body = Frame::body;
    const QRectF r = body.adjusted(inset, inset, -inset, -inset);
    const qreal notch = Frame::cornerNotch + inset;
    // Where the inset edge meets the notch circle around the body's corner.
    const qreal s = std::sqrt(notch * notch - inset * inset);

    QPainterPath p;
    p.moveTo(body.left() + s, r.top());
    bump(p, r.top(), Frame::crestCentre, Frame::crestRadius - inset, Frame::crestFillet + inset, -1);
    p.lineTo(body.right() - s, r.top());
    arcTo(p, body.topRight(), notch, QPointF(r.right(), body.top() + s), true);
    p.lineTo(r.right(), body.bottom() - s);
    arcTo(p, body.bottomRight(), notch, QPointF(body.right() - s, r.bottom()), true);
    const QPointF footCentre(body.center().x(), body.bottom() + Frame::footDepth - Frame::footRadius);
    bump(p, r.bottom(), footCentre, Frame::footRadius - inset, Frame::footFillet + inset, 1);
    p.lineTo(body.left() + s, r.bottom());
    arcTo(p, body.bottomLeft(), notch, QPointF(r.left(), body.bottom() - s), true);
    p.lineTo(r.left(), body.top() + s);
    arcTo(p, body.topLeft(), notch, QPointF(body.left() + s, r.top()), true);
    p.closeSubpath();
    return p;
}

void drawOuterGlow(QPainter &painter)
{
    // A dark shadow a little below the window, then a faint gold haze hugging
    // the edge: on a light desktop the first shows, on a dark one the second.
    Effects::drawSoftPath(painter, path(-1.5).translated(0, 3), QColor(8, 5, 3, 150), 5);
    Effects::drawSoftPath(painter, path(-1), QColor(238, 178, 69, 60), 3.5);
}

namespace {

QLinearGradient metalGradient(qreal top, qreal bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0.0, Palette::paleGold);
    g.setColorAt(0.18, Palette::gold);
    g.setColorAt(0.5, QColor(0x9a, 0x5f, 0x1f));
    g.setColorAt(0.82, Palette::gold);
    g.setColorAt(1.0, QColor(0x7a, 0x45, 0x14));
    return g;
}

// A gold bracket hugging one concave corner inside the frame's line: an arc
// around the notch, arms along both edges that end in curls turned towards
// the edge, and a diamond stud on the diagonal. sx and sy point from the
// corner into the body.
void drawCornerOrnament(QPainter &painter, const QPointF &corner, int sx, int sy, bool withStud = true)
{
    painter.save();
    painter.translate(corner);
    painter.scale(sx, sy);
    const QBrush metal(metalGradient(-10, 60));
    constexpr qreal kArm = 13; // distance of the arms from the edges
    constexpr qreal kLength = 34; // arm length past the notch
    const qreal r1 = Frame::cornerNotch + kArm;

    QPainterPath bracket;
    bracket.moveTo(r1 + kLength, kArm);
    bracket.lineTo(std::sqrt(r1 * r1 - kArm * kArm), kArm);
    arcTo(bracket, QPointF(0, 0), r1, QPointF(kArm, std::sqrt(r1 * r1 - kArm * kArm)), false);
    bracket.lineTo(kArm, r1 + kLength);
    // Curls at both ends, rolling back towards the frame.
    bracket.moveTo(r1 + kLength, kArm);
    bracket.cubicTo(r1 + kLength + 6, kArm, r1 + kLength + 7, kArm - 5, r1 + kLength + 3, kArm - 5.5);
    bracket.cubicTo(r1 + kLength, kArm - 5.8, r1 + kLength - 0.5, kArm - 2.5, r1 + kLength + 2, kArm - 2.5);
    bracket.moveTo(kArm, r1 + kLength);
    bracket.cubicTo(kArm, r1 + kLength + 6, kArm - 5, r1 + kLength + 7, kArm - 5.5, r1 + kLength + 3);
    bracket.cubicTo(kArm - 5.8, r1 + kLength, kArm - 2.5, r1 + kLength - 0.5, kArm - 2.5, r1 + kLength + 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(10, 6, 3, 190), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(bracket);
    painter.setPen(QPen(metal, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(bracket);
    if (!withStud) {
        painter.restore();
        return;
    }

    const qreal d = r1 * 0.7071 + 5;
    QPainterPath diamond;
    diamond.moveTo(d, d - 5.5);
    diamond.lineTo(d + 5.5, d);
    diamond.lineTo(d, d + 5.5);
    diamond.lineTo(d - 5.5, d);
    diamond.closeSubpath();
    painter.setPen(QPen(QColor(20, 11, 5), 1.1));
    QRadialGradient stud(d - 2, d - 2, 8);
    stud.setColorAt(0, Palette::paleGold);
    stud.setColorAt(0.5, Palette::gold);
    stud.setColorAt(1, Palette::darkGold);
    painter.setBrush(stud);
    painter.drawPath(diamond);
    painter.restore();
}

// A small filigree in the foot under the start button: a stud between two
// rules that fade out along the curve of the foot.
void drawFootOrnament(QPainter &painter)
{
    const QPointF c(Frame::body.center().x(), Frame::body.bottom() + Frame::footDepth - 16);
    for (int side : { -1, 1 }) {
        QPainterPath scroll;
        scroll.moveTo(c + QPointF(side * 8, 0));
        scroll.cubicTo(c + QPointF(side * 30, 0), c + QPointF(side * 40, -2), c + QPointF(side * 70, -6));
        QLinearGradient fade(c, c + QPointF(side * 70, 0));
        fade.setColorAt(0, Palette::gold);
        fade.setColorAt(1, QColor(238, 178, 69, 0));
        painter.setPen(QPen(QBrush(fade), 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(scroll);
    }
    QPainterPath diamond;
    diamond.moveTo(c + QPointF(0, -5));
    diamond.lineTo(c + QPointF(5, 0));
    diamond.lineTo(c + QPointF(0, 5));
    diamond.lineTo(c + QPointF(-5, 0));
    diamond.closeSubpath();
    QRadialGradient stud(c - QPointF(1.5, 1.5), 7);
    stud.setColorAt(0, Palette::paleGold);
    stud.setColorAt(0.5, Palette::gold);
    stud.setColorAt(1, Palette::darkGold);
    painter.setPen(QPen(QColor(20, 11, 5), 1));
    painter.setBrush(stud);
    painter.drawPath(diamond);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void drawFrame(QPainter &painter)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const QRectF body = Frame::body;

    // The rim: a bronze band rounded by light on its outer half and shade on
    // its inner half, edged outside by a dark line that holds it against a
    // light desktop and inside by the gold line.
    QPainterPath band = path(0).subtracted(path(7));
    QLinearGradient bandGradient(0, body.top() - 40, 0, body.bottom() + 20);
    bandGradient.setColorAt(0, QColor(0x5a, 0x3b, 0x20));
    bandGradient.setColorAt(0.5, QColor(0x36, 0x23, 0x13));
    bandGradient.setColorAt(1, QColor(0x22, 0x15, 0x0b));
    painter.fillPath(band, bandGradient);
    painter.setPen(QPen(QColor(255, 222, 160, 46), 2.6));
    painter.drawPath(path(2.2));
    painter.setPen(QPen(QColor(0, 0, 0, 70), 2.4));
    painter.drawPath(path(5.3));
    painter.setPen(QPen(QColor(6, 4, 2, 200), 1.2));
    painter.drawPath(path(0.6));
    painter.setPen(QPen(QBrush(metalGradient(body.top() - 40, body.bottom() + 20)), 1.6));
    painter.drawPath(path(7));
    painter.setPen(QPen(QColor(8, 5, 3, 170), 1.4));
    painter.drawPath(path(8.4));

    drawCornerOrnament(painter, body.topLeft(), 1, 1);
    // The window buttons sit where the stud of the top right corner would.
    drawCornerOrnament(painter, body.topRight(), -1, 1, false);
    drawCornerOrnament(painter, body.bottomLeft(), 1, -1);
    drawCornerOrnament(painter, body.bottomRight(), -1, -1);
    drawFootOrnament(painter);
    painter.restore();
}

} // namespace Outline
