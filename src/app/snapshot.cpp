#include "snapshot.h"

#include <QFile>
#include <QPixmap>
#include <QProgressBar>
#include <QSaveFile>
#include <QWidget>

QString nextSnapshotFileName()
{
    QString name;
    int number = 1;
    do {
        name = QStringLiteral("MEROVANE_demo_ver_%1.png").arg(number);
        ++number;
    } while (QFile::exists(name));
    return name;
}

int saveSnapshot(QWidget *window, QProgressBar *totalProgress)
{
    totalProgress->setValue(32);
    const QString name = nextSnapshotFileName();
    // Written through a temporary file and renamed only when complete, so a
    // failed save (full disk, unwritable folder) leaves no broken picture.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    if (!window->grab().save(&file, "PNG"))
        return 1;
    return file.commit() ? 0 : 1;
}
