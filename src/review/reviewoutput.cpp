#include "reviewoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

bool writeOutputFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk shows only here: in a short write, or in the flush and
    // close of what QFile still buffers. A file cut off that way must not
    // stay behind among the whole ones.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    removeOutputFile(path);
    return false;
}

void removeOutputFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink())
        QFile::remove(path);
}

int writeReport(const QString &path, const QJsonObject &report)
{
    return writeOutputFile(path, QJsonDocument(report).toJson(QJsonDocument::Indented)) ? 0 : 4;
}
