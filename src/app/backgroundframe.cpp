#include "backgroundframe.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

void installBackgroundFrame(QWidget *centralWidget)
{
    // The main window has not laid out its central widget yet: size it now so
    // the form's geometries are window coordinates.
    centralWidget->resize(centralWidget->parentWidget()->size());

    QPixmap canvas(centralWidget->size());
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A missing or broken artwork loads as a null pixmap and draws
        // nothing: the canvas stays transparent and start-up goes on.
        const QPixmap artwork(QStringLiteral(":/merovane/background-v1.png"));
        painter.drawPixmap(QRectF(canvas.rect()), artwork, QRectF());
    }

    auto *label = new QLabel(centralWidget, Qt::WindowFlags());
    label->setObjectName(QStringLiteral("merovaneFrame"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    label->setGeometry(centralWidget->rect());
    label->setPixmap(canvas);
    label->lower();
}
