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
    // close of what QFile still buffers. What was written is then removed, so
    // no cut-off file stands among the whole ones.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        file.remove();
        return false;
    }
    return true;
}

int writeReport(const QString &path, const QJsonObject &report)
{
    return writeOutputFile(path, QJsonDocument(report).toJson(QJsonDocument::Indented)) ? 0 : 4;
}
