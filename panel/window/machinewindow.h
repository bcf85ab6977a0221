// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "core/machinestate.h"
#include "core/panelops.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

class Announcer;
class CoinDrag;
struct Background;
struct Controls;

// The machine's one window, whose object name is "Form1". It creates the
// controls the layout lists, lays them out and connects them to the
// machine: it owns the machine's state and its two timers, turns the user's
// input and the timers' ticks into the machine's operations, and carries
// out what they ask of the panel. What never changes it draws itself from
// one background picture; the controls that take input or change keep a
// widget each, named as in the layout.
class MachineWindow : public QWidget, private PanelOps {
    Q_OBJECT

public:
    // `beforeControls` runs once, just before the controls, the first of the
    // window that draw text, are made: what must precede the toolkit's font
    // database. The first frame is a picture and needs no fonts.
    explicit MachineWindow(QWidget* parent = nullptr, std::function<void()> beforeControls = {});
    ~MachineWindow() override;

    const MachineState& state() const { return m_state; }
    const CoinDrag& drag() const { return *m_drag; }
    // Whether what the first frame could do without has been made too.
    bool isComplete() const { return m_complete; }

signals:
    void completed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // On the shown window, until the controls are made.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, connected, and the machine started; once.
    void makeControls();
    void buildPanel();
    // Pointers, the can's picture, accessible texts: made once the first
    // frame is on the screen.
    void afterFirstFrame();
    // Connects the controls to the machine's operations.
    void wireControls();
    void setFocusOrder();
    // The control with the keyboard focus shows a ring around it.
    void ringFocus();
    // A coin, or another picture, dropped on the slot.
    void drop(DropSource source);
    // A press on selection `index`, and what a screen reader hears of it.
    void press(int index);
    // Once the complete window has been painted: lets go of the memory that
    // reading the stored pictures and the artwork for it took.
    static void releaseStartUpPages();
    // Takes the pictures and pointers of the screen the window is now on.
    void followScreen();

    void setDisplayText(const QString& text) override;
    void setChangeText(const QString& text) override;
    float getCanTop() const override { return m_canTop; }
    void setCanTop(float twips) override;
    void setDisplayTimer(int periodMs) override;
    void setCanTimer(int periodMs) override;

    MachineState m_state;
    std::function<void()> m_beforeControls;
    qreal m_ratio; // the device pixel ratio of the screen the window is on
    const Background* m_background;
    QImage m_firstFrame;       // what the first paint shows when the controls come after it
    QPointer<QWindow> m_shown; // the window system's window, watched until then
    bool m_painted = false;
    bool m_complete = false;
    bool m_startUpReleased = false;
    std::unique_ptr<Controls> m_controls;
    std::unique_ptr<Announcer> m_announcer; // what a screen reader is told, and when
    float m_canTop = 0;                     // twips, which whole pixels cannot hold
    QTimer m_displayTimer{this};
    QTimer m_canTimer{this};
    CoinDrag* m_drag = nullptr;
};
