#pragma once

#include <QString>

class QProgressBar;
class QWidget;

// The "--snapshot" mode: shows the total bar at 32 and saves a picture of the
// whole window as MEROVANE_demo_ver_<n>.png, n the lowest free number from 1.
// Returns the exit code: 0 when saved, 1 when not.
int saveSnapshot(QWidget *window, QProgressBar *totalProgress);

// The first name of the pattern, from 1 up, that no file in the working
// folder has yet.
QString nextSnapshotFileName();
