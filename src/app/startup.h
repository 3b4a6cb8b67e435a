#pragma once

class DemoWindow;
class QLabel;
class Ui_Updater;

// Registers the two embedded fonts; a font that cannot be registered is
// ignored and the style sheets fall back to the system's fonts.
void registerApplicationFonts();

// Builds the whole launcher into the window, in start-up order: the form, the
// background label, the motion overlay, the demo interactions framed by a
// save and restore of the buttons' style sheets, the news view, the checked
// size, the icon and the title. Returns the background label, or null when it
// is missing or has no picture; the window is not shown.
QLabel *buildLauncher(DemoWindow *window, Ui_Updater *ui);
