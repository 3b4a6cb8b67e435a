#pragma once

#include <QByteArray>

class QImage;
class QRegion;
class QWidget;

// The steps of one review capture, each on the GUI thread.

// The whole window with every visible child, as 32-bit ARGB (not
// premultiplied), fully transparent where the window paints nothing.
QImage grabFrame(QWidget *window);

// The frame as a PNG file's bytes; empty when it cannot be encoded.
QByteArray encodeFramePng(const QImage &frame);

// A copy of the frame with every pixel inside the controls region cleared to
// 0 in all four channels; parts of the region outside the frame do nothing.
QImage maskControls(const QImage &frame, const QRegion &controls);

// SHA-256 of the masked frame's pixel buffer as it lies in memory, so that
// only the background decides.
QByteArray backgroundDigest(const QImage &frame, const QRegion &controls);
