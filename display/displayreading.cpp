// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "display/displayreading.h"

#include "core/machinestate.h"
#include "display/characters.h"

namespace {

bool scrolls(const QString& marquee) {
    return characterCount(marquee) > DISPLAY_WIDTH;
}

// `text` is `other` turned round by some number of characters.
bool isRotationOf(const QString& text, const QString& other) {
    return text.size() == other.size() && (other + other).contains(text);
}

} // namespace

DisplayReading::DisplayReading(const QString& marquee)
    : m_message(scrolls(marquee) ? marquee : QString()), m_text(marquee.trimmed()) {}

bool DisplayReading::show(const QString& frame, const QString& marquee) {
    QString reading;
    if (scrolls(marquee) && frame == firstCharacters(marquee, DISPLAY_WIDTH)) {
        // A message new to the display has been turned once by the tick that
        // shows it; one that is a turn of the last is the same message.
        if (!isRotationOf(marquee, m_message))
            m_message = rotatedRight(marquee);
        reading = m_message.trimmed();
    } else {
        reading = frame.trimmed();
    }
    if (reading == m_text)
        return false;
    m_text = reading;
    return true;
}
