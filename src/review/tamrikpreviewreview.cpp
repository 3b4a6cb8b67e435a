#include "tamrikpreviewreview.h"

#include "demowindow.h"

void DemoWindow::setupReviewMode(QWidget *window)
{
    Q_UNUSED(window)
}
