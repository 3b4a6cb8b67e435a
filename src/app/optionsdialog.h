#pragma once

class QWidget;

// The demonstration options dialog: modal, stores nothing.
void showDemoOptionsDialog(QWidget *window);
