#pragma once

#include <QByteArray>

class QJsonObject;
class QString;

// Writes bytes to a file of the review's output folder, replacing what it
// held. True only when the file was opened and every byte reached it.
bool writeOutputFile(const QString &path, const QByteArray &bytes);

// Removes a file of ours: a plain file only, never a folder, a device or
// what a link points at.
void removeOutputFile(const QString &path);

// Writes the report as Qt's indented JSON (members sorted by key, UTF-8, one
// line feed after every line). Returns the review's exit code: 0 written, 4
// not written.
int writeReport(const QString &path, const QJsonObject &report);
