#include "optionsdialog.h"

#include <QWidget>

void showDemoOptionsDialog(QWidget *window)
{
    Q_UNUSED(window)
}
