// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/a11y/announcer.h"

#include "panel/a11y/accessibility.h"
#include "panel/art/layout.h"

#include <utility>

// Keeps `state` by reference, so the machine's state must outlive this object. The reading starts
// as the idle message without being announced.
Announcer::Announcer(QWidget* window, QWidget* display, const MachineState& state)
    : m_window(window), m_display(display), m_state(state), m_reading(IDLE_MESSAGE) {}

void Announcer::displayShows(const QString& frame) {
    // A press holds the display still: what it shows then is read as it
    // stands, whatever the machine's marquee is half-way through the press.
    const bool changed = m_reading.show(frame, m_pressing ? QString() : m_state.marqueeText);
    // The display's own text is updated at once, even during a press; only the spoken message
    // waits in tell().
    if (changed)
        announceReading(m_display, m_reading.text());
    if (changed || m_dropped) {
        if (!(m_soldOutTold && m_reading.text() == OUT_OF_ORDER_MESSAGE.trimmed()))
            tell(m_reading.text());
        // Any change uses up the mark, so a later sold-out reading is spoken again.
        m_soldOutTold = false;
    }
    m_dropped = false;
}

void Announcer::changeShows(const QString& text) {
    if (m_pressing)
        m_changed = text; // a sale's
    else
        tell(QStringLiteral("Change: %1").arg(text));
}

void Announcer::pressing(int index, const std::function<void()>& press) {
    m_pressing = true;
    press();
    m_pressing = false;
    // Null, not empty, means no change was paid; the exchange below restores null so the next
    // press isn't taken for a sale.
    if (!m_changed.isNull()) {
        const std::string_view drink = findControl(Role::Selection, index)->look.label;
        m_told << QStringLiteral("%1 dropped into the tray. Change: %2")
                      .arg(QString::fromUtf8(drink.data(), static_cast<qsizetype>(drink.size())),
                           std::exchange(m_changed, QString()));
    }
    const bool soldOut = m_state.marqueeText == OUT_OF_ORDER_MESSAGE;
    const QString first = soldOut ? OUT_OF_ORDER_MESSAGE.trimmed() : m_reading.text();
    // displayShows() may have queued this same text during the press; removing it first means it
    // is said once, ahead of the sale.
    m_told.removeAll(first);
    m_told.prepend(first);
    m_soldOutTold = soldOut;
    for (const QString& message : std::exchange(m_told, {}))
        announce(m_window, message);
}

void Announcer::tell(const QString& message) {
    // Queued messages wait for pressing() to order and announce them.
    if (m_pressing)
        m_told << message;
    else
        announce(m_window, message);
}
