#include "background.h"

#include "buttons.h"
#include "effects.h"
#include "emblem.h"
#include "layout.h"
#include "outline.h"
#include "panels.h"
#include "scene.h"

#include <QPainter>

using namespace Layout;

namespace Background {

namespace {

const QSize kSize(qRound(kWindowWidth *kScale), qRound(kWindowHeight *kScale));

// A faint grain on the metal of the dock and the side panel; the sky and the
// landscape stay smooth, which keeps the picture quick to encode and decode.
void addGrain(QImage &body)
{
    const QTransform toDevice = QTransform::fromScale(kScale, kScale);
    const QRectF dock(Frame::body.left(), Frame::dockTop, Frame::body.width(),
        Frame::body.bottom() + Frame::footDepth - Frame::dockTop);
    Effects::addGrain(body, toDevice.mapRect(dock).toAlignedRect(), 2, 0x646f636b);
    Effects::addGrain(body, toDevice.mapRect(Frame::sidePanel).toAlignedRect(), 1, 0x70616e65);
}

QImage renderBody(const TitleFont &titleFont)
{
    QImage body(kSize, QImage::Format_ARGB32_Premultiplied);
    body.fill(Qt::black);
    QPainter painter(&body);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    Scene::draw(painter, titleFont);
    Panels::drawSidePanel(painter, titleFont);
    Panels::drawDock(painter);
    Outline::drawFrame(painter);
    Emblem::drawCrest(painter, titleFont);
    Buttons::drawAll(painter);
    painter.end();
    addGrain(body);

    // Cut the silhouette out through a full-size mask: a composition mode
    // only acts where the source is drawn. Its antialiased edge is the rim.
    QImage mask(kSize, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.scale(kScale, kScale);
        maskPainter.fillPath(Outline::path(), Qt::black);
    }
    QPainter cut(&body);
    cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    cut.drawImage(0, 0, mask);
    return body;
}

} // namespace

QImage render(const TitleFont &titleFont)
{
    QImage canvas(kSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kScale, kScale);
        Outline::drawOuterGlow(painter);
        painter.resetTransform();
        painter.drawImage(0, 0, renderBody(titleFont));
    }
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

} // namespace Background
