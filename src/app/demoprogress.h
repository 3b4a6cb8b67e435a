#pragma once

#include "demotoast.h"

class QTimer;
class QWidget;
class Ui_Updater;

// One step of the simulated update: shows the phase of the shared counter on
// the total bar, the hidden current bar and the two status lines, then counts
// the step. A cycle is kCycle steps and starts over by itself.
class DemoProgressTick
{
public:
    static constexpr int kCycle = 330;

    DemoProgressTick(Ui_Updater *ui, int *counter)
        : m_ui(ui)
        , m_counter(counter)
    {
    }

    void operator()() const;

private:
    Ui_Updater *m_ui;
    int *m_counter;
};

// The running update: its timer, a child of the window that carries the
// property "tamrikDemoProgress", and the step counter on the heap, freed when
// the timer is destroyed.
struct DemoProgress
{
    QTimer *timer;
    int *counter;
};

// Creates and starts the simulated update under the window and shows its
// first step at once.
DemoProgress startDemoProgress(QWidget *window, Ui_Updater *ui);

// Handler of the start button: stops the run where it is and shows the
// welcome texts and a message. Nothing is launched.
class StartGameClicked
{
public:
    StartGameClicked(Ui_Updater *ui, QTimer *timer, const DemoToast &showDemoToast)
        : m_ui(ui)
        , m_timer(timer)
        , m_showDemoToast(showDemoToast)
    {
    }

    void operator()() const;

private:
    Ui_Updater *m_ui;
    QTimer *m_timer;
    DemoToast m_showDemoToast;
};

// Handler of the run-again button: starts the run over from its first step.
class RunAgainClicked
{
public:
    RunAgainClicked(int *counter, QTimer *timer, const DemoProgressTick &tick)
        : m_counter(counter)
        , m_timer(timer)
        , m_tick(tick)
    {
    }

    void operator()() const;

private:
    int *m_counter;
    QTimer *m_timer;
    DemoProgressTick m_tick;
};
