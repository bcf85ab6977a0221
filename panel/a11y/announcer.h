// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/machinestate.h"
#include "display/displayreading.h"

#include <QStringList>

#include <functional>

class QWidget;

// What a screen reader is told as the panel changes: the display's reading
// and the change, as notifications of the window. Outside a press each is
// told at once; a press on a selection tells what it changed once it is
// over, in the order a user needs: first the price (even when the display
// showed the same amount as credit before) or that the selection is sold
// out (which the display shows only if it ticks while the button is held:
// a screen reader's click is over before that), then, for a sale, the can
// dropping with the change ("Cola dropped into the tray. Change: $0.20"),
// which a refund tells without the can ("Change: $1.20").
class Announcer {
public:
    // `display` says what the display shows; `state` is the machine's.
    Announcer(QWidget* window, QWidget* display, const MachineState& state);

    // What the display reads now.
    const QString& reading() const { return m_reading.text(); }

    // The display now shows `frame`.
    void displayShows(const QString& frame);
    // The change box now shows `text`.
    void changeShows(const QString& text);
    // A coin has gone in: the next credit is news even when the display
    // showed the same amount before.
    void coinDropped() { m_dropped = true; }
    // Runs `press`, the machine's operation for a press on selection
    // `index`, and tells what it changed.
    void pressing(int index, const std::function<void()>& press);

private:
    void tell(const QString& message);

    QWidget* m_window;
    QWidget* m_display;
    const MachineState& m_state;
    DisplayReading m_reading;
    bool m_dropped = false; // since the display last showed the credit
    bool m_pressing = false;
    QStringList m_told;         // during a press, what is told after it
    QString m_changed;          // and the change it paid out
    bool m_soldOutTold = false; // and not yet shown by the display
};
