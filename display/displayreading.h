// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What the display says to a screen reader. A message that scrolls is read
// whole, from where it begins, and its scrolling changes nothing; a text that
// stands still (the credit, a price, " Out of order ") is read as it is
// shown. Both without the spaces that pad them.
class DisplayReading {
public:
    // Reading `marquee` as it stands before its first tick: the display's
    // first frame.
    explicit DisplayReading(const QString& marquee);

    // The display now shows `frame` while the machine's marquee text is
    // `marquee` (as displayTick leaves it). True when the reading changed,
    // which is when a screen reader should be told.
    bool show(const QString& frame, const QString& marquee);

    const QString& text() const { return m_text; }

private:
    QString m_message; // the scrolling message as it was set, unrotated
    QString m_text;
};
