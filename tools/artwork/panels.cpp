/*
 * Paints the side panel and the dock with QPainter, working from back to front: soft shadow,
 * gradient fill, edge lines, then small gold ornaments. Positions are derived from the rectangles
 * in Layout, so the art follows the controls it frames. The helpers set whatever pen and brush
 * they need and leave them set, while the two public functions put the caller's painter state back
 * at the end.
 */
#include "panels.h"

#include "effects.h"
#include "layout.h"
#include "palette.h"
#include "titlefont.h"

#include <QPainter>

#include <utility>

using namespace Layout;

namespace Panels {

namespace {

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return p;
}

// The gradient runs in the painter's coordinates from the top to the bottom of rect, so pass the
// rectangle that is being stroked. The darker stop at 0.7 between two golds gives the line its
// metallic turn.
QLinearGradient goldLine(const QRectF &rect)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, Palette::paleGold);
    g.setColorAt(0.3, Palette::gold);
    g.setColorAt(0.7, QColor(0xa8, 0x6a, 0x22));
    g.setColorAt(1, Palette::gold);
    return g;
}

// half is the distance from the centre to each tip, so 3.2 gives a diamond 6.4 across. The
// gradient brush stays set afterwards; a later drawPath needs its own brush or Qt::NoBrush, or it
// is filled too.
void drawDiamond(QPainter &painter, const QPointF &centre, qreal half)
{
    QPainterPath d;
    d.moveTo(centre.x(), centre.y() - half);
    d.lineTo(centre.x() + half, centre.y());
    d.lineTo(centre.x(), centre.y() + half);
    d.lineTo(centre.x() - half, centre.y());
    d.closeSubpath();
    painter.setPen(QPen(QColor(0x1a, 0x0d, 0x05), 0.9));
    QLinearGradient g(centre.x(), centre.y() - half, centre.x(), centre.y() + half);
    g.setColorAt(0, Palette::paleGold);
    g.setColorAt(1, Palette::darkGold);
    painter.setBrush(g);
    painter.drawPath(d);
}

// A recessed well: dark fill, an inner shadow and a thin gold edge with
// brighter corner marks.
void drawWell(QPainter &painter, const QRectF &rect, qreal radius, const QColor &top, const QColor &bottom,
    qreal edgeAlpha)
{
    const QPainterPath shape = rounded(rect, radius);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(shape, fill);
    Effects::drawInnerShadow(painter, shape, QColor(0, 0, 0, 200), 4);
    painter.setBrush(Qt::NoBrush);
    // Without the empty brush set above, the two outlines below would fill the well again. The
    // faint light line sits one pixel outside the well, and its radius grows by one to stay
    // parallel to the edge.
    painter.setPen(QPen(QColor(255, 230, 170, 26), 1));
    painter.drawPath(rounded(rect.adjusted(-1, -1, 1, 1), radius + 1));
    // A copy, because the palette's gold is shared. edgeAlpha runs from 0 to 1.
    QColor edge = Palette::gold;
    edge.setAlphaF(edgeAlpha);
    painter.setPen(QPen(edge, 1));
    // Half a pixel inwards puts the one-pixel stroke wholly inside the well, and on whole pixels
    // when rect has whole coordinates.
    painter.drawPath(rounded(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius));
}

void drawPlate(QPainter &painter)
{
    const QRectF r = Frame::sidePanel;
    const QPainterPath shape = rounded(r, 10);
    // The shadow lies 5 px lower than the plate and has to be painted before it, so that it shows
    // mainly below the lower edge.
    Effects::drawSoftPath(painter, shape.translated(0, 5), QColor(5, 3, 2, 190), 9);

    // Smoked glass: the landscape shows faintly through the top.
    QLinearGradient glass(r.topLeft(), r.bottomLeft());
    glass.setColorAt(0, QColor(0x1e, 0x13, 0x0b, 222));
    glass.setColorAt(0.3, QColor(0x1a, 0x10, 0x09, 238));
    glass.setColorAt(1, QColor(0x12, 0x0b, 0x07, 250));
    painter.fillPath(shape, glass);
    // The radius is 0.6 of the width while the corners are 0.5 away, so at the top corners the
    // glow has faded to about a sixth: alpha 34 falls to roughly 6.
    QRadialGradient sheen(QPointF(r.center().x(), r.top()), r.width() * 0.6);
    sheen.setColorAt(0, QColor(246, 185, 79, 34));
    sheen.setColorAt(1, QColor(246, 185, 79, 0));
    painter.fillPath(shape, sheen);

    painter.setBrush(Qt::NoBrush);
    // The dark stroke reaches 1.5 px to both sides of the edge. The gold line that follows is
    // centred 1.5 px inside, so it covers the inner part and leaves a dark rim around it.
    painter.setPen(QPen(QColor(6, 4, 2, 220), 3));
    painter.drawPath(shape);
    painter.setPen(QPen(QBrush(goldLine(r)), 1.4));
    painter.drawPath(rounded(r.adjusted(1.5, 1.5, -1.5, -1.5), 9));
    painter.setPen(QPen(QColor(238, 178, 69, 70), 1));
    painter.drawPath(rounded(r.adjusted(5, 5, -5, -5), 6));
    // The diamonds are centred on the corners of the inner line's rectangle, hence the same inset
    // of 5.
    for (const QPointF &corner : { r.topLeft() + QPointF(5, 5), r.topRight() + QPointF(-5, 5),
             r.bottomLeft() + QPointF(5, -5), r.bottomRight() + QPointF(-5, -5) })
        drawDiamond(painter, corner, 3.2);
}

void drawNewsHeading(QPainter &painter, const TitleFont &titleFont)
{
    const QRectF view = Form::webView;
    // The text baseline lies 13 px above the news view; centredText() centres the letters on this
    // x.
    const QPointF origin(view.center().x(), view.top() - 13);
    const QPainterPath heading = titleFont.centredText(QStringLiteral("TIN TỨC"), 19, origin, 2.4);
    const QRectF box = heading.boundingRect();
    Effects::drawSoftPath(painter, heading, QColor(246, 185, 79, 90), 5);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, Palette::paleGold);
    fill.setColorAt(0.55, Palette::brightGold);
    fill.setColorAt(1, QColor(0xb8, 0x72, 0x26));
    // The outline is stroked before the fill, which then covers its inner half. About 0.8 px of
    // dark edge remains outside the letters, and the strokes keep their full weight.
    painter.setPen(QPen(QColor(0x14, 0x09, 0x03), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(heading);
    painter.fillPath(heading, fill);

    // Rules reaching out from the heading to the panel's sides.
    const qreal y = box.center().y();
    for (int side : { -1, 1 }) {
        // A rule starts 14 px clear of the letters and stops 4 px short of the view's side.
        const qreal inner = side < 0 ? box.left() - 14 : box.right() + 14;
        const qreal outer = side < 0 ? view.left() + 4 : view.right() - 4;
        // Running the gradient from inner to outer keeps the strong end beside the heading on both
        // sides.
        QLinearGradient rule(inner, y, outer, y);
        rule.setColorAt(0, Palette::gold);
        rule.setColorAt(1, QColor(238, 178, 69, 40));
        painter.setPen(QPen(QBrush(rule), 1.2));
        painter.drawLine(QPointF(inner, y), QPointF(outer, y));
        // The centre moves 2 px back towards the heading to cover the rule's blunt start. With a
        // half size of 3.6, the tip still stays 14 - 2 - 3.6 = 8.4 px from the letters.
        drawDiamond(painter, QPointF(inner + side * -2, y), 3.6);
    }
}

void drawNewsFrame(QPainter &painter)
{
    const QRectF well = Form::webView.adjusted(-6, -5, 6, 6);
    drawWell(painter, well, 6, QColor(0x17, 0x0e, 0x09), QColor(0x11, 0x0a, 0x06), 0.75);
    // Gold corner brackets just outside the well.
    QPainterPath marks;
    const QRectF m = well.adjusted(-3, -3, 3, 3);
    const qreal len = 14;
    // Each moveTo starts a separate open corner, so no line joins the four brackets. They must be
    // stroked without a brush, since filling would close each one into a triangle.
    marks.moveTo(m.left(), m.top() + len);
    marks.lineTo(m.left(), m.top());
    marks.lineTo(m.left() + len, m.top());
    marks.moveTo(m.right() - len, m.top());
    marks.lineTo(m.right(), m.top());
    marks.lineTo(m.right(), m.top() + len);
    marks.moveTo(m.left(), m.bottom() - len);
    marks.lineTo(m.left(), m.bottom());
    marks.lineTo(m.left() + len, m.bottom());
    marks.moveTo(m.right() - len, m.bottom());
    marks.lineTo(m.right(), m.bottom());
    marks.lineTo(m.right(), m.bottom() - len);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(goldLine(m)), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(marks);
}

void drawSizeStrip(QPainter &painter)
{
    const QRectF strip = Form::rbtnResolution1024.united(Form::rbtnResolution800).adjusted(-7, -4, 7, 4);
    drawWell(painter, strip, 6, QColor(0x22, 0x16, 0x0d), QColor(0x15, 0x0d, 0x08), 0.6);
    // The middle of the gap between the two choices, which takes the 1024 one to be on the left.
    const qreal x = (Form::rbtnResolution1024.right() + Form::rbtnResolution800.left()) / 2;
    QLinearGradient divider(x, strip.top(), x, strip.bottom());
    divider.setColorAt(0, QColor(238, 178, 69, 0));
    divider.setColorAt(0.5, QColor(238, 178, 69, 200));
    divider.setColorAt(1, QColor(238, 178, 69, 0));
    painter.setPen(QPen(QBrush(divider), 1));
    painter.drawLine(QPointF(x, strip.top() + 5), QPointF(x, strip.bottom() - 5));
    drawDiamond(painter, QPointF(x, strip.center().y()), 3);
}

void drawProgressRecess(QPainter &painter)
{
    // One recess holds the progress bar and, under it, the two status lines;
    // it stays dark so that their cream text reads.
    const QRectF bar = Form::downloadProgressTotal;
    // united() gives the bounding rectangle of both, so whatever lies between the bar and the
    // second status line is enclosed as well.
    const QRectF recess = bar.united(Form::lblUpdateMsg2).adjusted(-7, -5, 7, 3);
    drawWell(painter, recess, 6, QColor(0x14, 0x0d, 0x08), QColor(0x0f, 0x09, 0x06), 0.55);

    // A thin frame around the bar's track with gauge caps at both ends.
    const QRectF frame = bar.adjusted(-2.5, -2.5, 2.5, 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 210), 2));
    painter.drawPath(rounded(frame, 9));
    painter.setPen(QPen(QColor(238, 178, 69, 120), 1));
    painter.drawPath(rounded(frame.adjusted(-1, -1, 1, 1), 10));
    // The caps sit at the height of the bar, not of the recess, which reaches further down for the
    // text.
    const qreal y = bar.center().y();
    drawDiamond(painter, QPointF(recess.left() - 0.5, y), 3.4);
    drawDiamond(painter, QPointF(recess.right() + 0.5, y), 3.4);
}

} // namespace

// The plate must come first, because the other parts are painted on top of it.
void drawSidePanel(QPainter &painter, const TitleFont &titleFont)
{
    painter.save();
    drawPlate(painter);
    drawNewsHeading(painter, titleFont);
    drawNewsFrame(painter);
    drawSizeStrip(painter);
    drawProgressRecess(painter);
    painter.restore();
}

void drawDock(QPainter &painter)
{
    painter.save();
    // The height is worked out from the lower end: the dock starts at dockTop and ends 4 px beyond
    // the foot of the body.
    const QRectF body = Frame::body;
    const QRectF dock(
        body.left(), Frame::dockTop, body.width(), body.bottom() + Frame::footDepth + 4 - Frame::dockTop);
    // The shadow's shape starts 2 px above the dock. The metal painted next is opaque and hides
    // the rest, so what stays visible is the soft darkening above the top edge.
    Effects::drawSoftPath(
        painter,
        [&] {
            QPainterPath p;
            p.addRect(dock.adjusted(0, -2, 0, 0));
            return p;
        }(),
        QColor(0, 0, 0, 170), 6);
    QLinearGradient metal(dock.topLeft(), dock.bottomLeft());
    metal.setColorAt(0, QColor(0x3b, 0x27, 0x17));
    metal.setColorAt(0.12, QColor(0x2a, 0x1b, 0x10));
    metal.setColorAt(0.7, QColor(0x1c, 0x12, 0x0a));
    metal.setColorAt(1, QColor(0x12, 0x0b, 0x07));
    painter.fillRect(dock, metal);

    // Gold trim along the top edge, brightest in the middle.
    QLinearGradient trim(body.left(), 0, body.right(), 0);
    trim.setColorAt(0, QColor(238, 178, 69, 60));
    trim.setColorAt(0.5, Palette::paleGold);
    trim.setColorAt(1, QColor(238, 178, 69, 60));
    // The black line spans from 1 px above the edge to 2 px below it. The gold one covers 0.7 px
    // either way, which leaves a dark groove mostly underneath, followed by a faint highlight.
    painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
    painter.drawLine(QPointF(body.left(), dock.top() + 0.5), QPointF(body.right(), dock.top() + 0.5));
    painter.setPen(QPen(QBrush(trim), 1.4));
    painter.drawLine(QPointF(body.left(), dock.top()), QPointF(body.right(), dock.top()));
    painter.setPen(QPen(QColor(255, 230, 170, 30), 1));
    painter.drawLine(QPointF(body.left(), dock.top() + 3), QPointF(body.right(), dock.top() + 3));

    // Studs in the gaps between the outer pairs of buttons.
    for (const auto &pair : { std::make_pair(Form::btnOpenAutoPK, Form::btnBatAuto),
             std::make_pair(Form::btnOpenConfigDlg, Form::btnStartStop) }) {
        // The middle of the gap, so the first of each pair has to be the left button. The height
        // is taken from the first one.
        const QPointF centre((pair.first.right() + pair.second.left()) / 2, pair.first.center().y());
        drawDiamond(painter, centre, 3.6);
    }
    painter.restore();
}

} // namespace Panels
