#pragma once

#include <QString>

class QWidget;
class Ui_Updater;

// Turns the static form into the interactive demonstration: cursors, themed
// style sheets and tooltips on the buttons, the news view's link handling, the
// simulated update and the buttons' connections.
void setupDemoInteractions(QWidget *window, Ui_Updater *ui, const QString &accent);
