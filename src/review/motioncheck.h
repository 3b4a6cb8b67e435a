#pragma once

class QImage;
class QLabel;
class QWidget;

// The "--check-motion" mode: grabs the background label, grabs it again
// 450 ms later and ends the event loop with 0 when the pictures differ and 2
// when they are equal. Returns the event loop's result.
int runMotionCheck(QLabel *background, QWidget *window);

// The timer's handler: the second grab of the label, compared with the first.
void checkMotionAndExit(QLabel *background, const QImage &first);
