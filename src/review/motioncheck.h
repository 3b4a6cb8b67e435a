#pragma once

class QLabel;
class QWidget;

// The "--check-motion" mode: grabs the background label, grabs it again
// 450 ms later and ends the event loop with 0 when the pictures differ and 2
// when they are equal. Returns the event loop's result.
int runMotionCheck(QLabel *background, QWidget *window);
