#pragma once

class QWidget;

// Lays the launcher artwork, scaled to the window, into a label
// "merovaneFrame" at the bottom of centralWidget's children. The artwork's
// alpha is the window's visible shape.
void installBackgroundFrame(QWidget *centralWidget);
