#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// Windows icon files (ICONDIR, ICONDIRENTRY, then the images), written by
// hand: Qt has no writer for them.
namespace IcoWriter {

struct Entry
{
    QImage image; // square ARGB32 picture
    QByteArray png; // when set, stored as this PNG data instead of a DIB
};

// Every entry is stored at 32 bits per pixel: a PNG as given, or a DIB of
// bottom-up BGRA rows followed by the AND mask (set where alpha is 0).
QByteArray encode(const QVector<Entry> &entries);

} // namespace IcoWriter
