#include "motioncheck.h"

#include <QApplication>
#include <QLabel>

int runMotionCheck(QLabel *background, QWidget *window)
{
    Q_UNUSED(background)
    Q_UNUSED(window)
    return QApplication::exec();
}
