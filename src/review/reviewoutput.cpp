#include "reviewoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

// Only a plain file of ours is removed, never a folder, a device or what a
// link points at.
void removeIfPlainFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink())
        QFile::remove(path);
}

} // namespace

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
    removeIfPlainFile(path);
    return false;
}

void removeEarlierOutputFile(const QString &path)
{
    removeIfPlainFile(path);
}

int writeReport(const QString &path, const QJsonObject &report)
{
    return writeOutputFile(path, QJsonDocument(report).toJson(QJsonDocument::Indented)) ? 0 : 4;
}
