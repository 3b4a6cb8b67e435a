#pragma once

// What a PNG file must pass: pngcheck, which reads every chunk and its CRC
// and inflates the image data, and the pixels Qt's own writer stores.

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// The test command installs pngcheck, so a missing one is a failure, not a
// skip.

// Empty when every file passed; otherwise what went wrong.
inline QString pngcheckProblems(const QStringList &files)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    if (program.isEmpty())
        return QStringLiteral("pngcheck is not installed");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList { QStringLiteral("-q") } + files);
    if (!process.waitForFinished(60000))
        return QStringLiteral("pngcheck did not end");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAll());
    return QString();
}

// What Qt's own writer stores for the image, read back as 32-bit ARGB.
inline QImage throughQtWriter(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return QImage::fromData(bytes, "png").convertToFormat(QImage::Format_ARGB32);
}
