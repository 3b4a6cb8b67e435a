#include "reviewoutput.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

bool writeOutputFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk shows only here: in a short write, or in the flush and
    // close of what QFile still buffers.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

int writeReport(const QString &path, const QJsonObject &report)
{
    return writeOutputFile(path, QJsonDocument(report).toJson(QJsonDocument::Indented)) ? 0 : 4;
}
