// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/keystrokes.h"

#include <QKeyEvent>

KeyStrokes::KeyStrokes(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

bool KeyStrokes::isDown(int key) const {
    const auto stroke = m_strokes.constFind(key);
    return stroke != m_strokes.cend() && stroke->down;
}

bool KeyStrokes::mayRepeat(int key) const {
    const auto stroke = m_strokes.constFind(key);
    return stroke != m_strokes.cend() && !stroke->down && stroke->releasedLate;
}

bool KeyStrokes::stampedLate(const QKeyEvent& event, const Stroke& stroke) {
    // Unsigned, so a clock that wrapped reads as long held.
    const auto stamped = static_cast<std::uint64_t>(event.timestamp()) - stroke.timestamp;
    return stamped >= static_cast<std::uint64_t>(REPEAT_DELAY.count());
}

bool KeyStrokes::seenLate(const Stroke& stroke) const {
    return m_clock() - stroke.seen >= REPEAT_DELAY.count();
}

bool KeyStrokes::press(const QKeyEvent& press) {
    const auto stroke = m_strokes.find(press.key());
    if (stroke != m_strokes.end()) {
        // A press given no time (made by a program) is never its release's.
        const bool repeat = stroke->down ? press.isAutoRepeat()
                                         : stroke->releasedLate && press.timestamp() != 0 &&
                                               stroke->released == press.timestamp();
        if (repeat) {
            stroke->down = true;
            return false;
        }
    }
    m_strokes.insert(press.key(), {press.timestamp(), m_clock()});
    return true;
}

bool KeyStrokes::release(const QKeyEvent& release) {
    const auto stroke = m_strokes.find(release.key());
    if (stroke == m_strokes.end() || !stroke->down)
        return false;
    const bool stamped = stampedLate(release, *stroke);
    if (release.isAutoRepeat() && (stamped || seenLate(*stroke)))
        return false; // the window system's repeat
    stroke->down = false;
    stroke->released = release.timestamp();
    // By the events' own times only: a busy program takes in a fast
    // typist's strokes late, and one after another.
    stroke->releasedLate = stamped;
    return true;
}
