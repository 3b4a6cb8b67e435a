#include "motioncheck.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

int runMotionCheck(QLabel *background, QWidget *window)
{
    // The grab renders the label's children too, so the motion overlay draws
    // itself into it; the form's widgets are siblings and stay out.
    const QImage first = background->grab().toImage();
    QTimer::singleShot(
        450, Qt::PreciseTimer, window, [background, first] { checkMotionAndExit(background, first); });
    return QApplication::exec();
}

void checkMotionAndExit(QLabel *background, const QImage &first)
{
    const QImage second = background->grab().toImage();
    QCoreApplication::exit(second != first ? 0 : 2);
}
