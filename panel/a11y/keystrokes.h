// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>

#include <chrono>
#include <cstdint>
#include <functional>

class QKeyEvent;

// Tells a key's strokes from the repeats of a key held down, which the
// toolkit's own flag cannot. A held key repeats as a release and a press,
// stamped with one time. Under X11 the toolkit flags them as repeats when it
// finds the press queued as it reads the release, which it may not yet be,
// and flags any release and press of the same key within one millisecond so,
// and a key typed that fast would be lost. A window system repeats a held
// key only after a delay, so:
// - a release flagged as a repeat lets the key go when it comes sooner than
//   REPEAT_DELAY after the stroke's press: by the events' times under X11,
//   and by the time it reaches the program where the toolkit stamps its
//   repeats with the press's time (a Wayland client's);
// - a press with the very time of the key's last release, which came
//   REPEAT_DELAY or more into the stroke by the events' times, is a repeat
//   all the same;
// - a press while the key is down is a repeat only when flagged as one, so
//   that a release given to another window loses no stroke.
class KeyStrokes {
public:
    // Shorter than the wait before a held key repeats that desktops offer.
    static constexpr std::chrono::milliseconds REPEAT_DELAY{100};

    // Milliseconds on a clock that never goes back.
    using Clock = std::function<std::int64_t()>;

    explicit KeyStrokes(Clock clock = {});

    // Whether `press` begins a stroke of its key.
    bool press(const QKeyEvent& press);
    // Whether `release` ends a stroke of its key.
    bool release(const QKeyEvent& release);
    // Whether `key` is down.
    bool isDown(int key) const;
    // Whether `key`'s last release may yet turn out a repeat's, by the press
    // stamped with its time that may follow.
    bool mayRepeat(int key) const;
    // Every key is taken to be up: their releases go elsewhere.
    void clear() { m_strokes.clear(); }

private:
    struct Stroke {
        std::uint64_t timestamp; // the press's, as the window system stamped it
        std::int64_t seen;       // when it reached the program
        bool down = true;
        std::uint64_t released = 0; // the last release's time, when one came
        bool releasedLate = false;  // and REPEAT_DELAY or more into it, as stamped
    };
    // Whether `event` comes REPEAT_DELAY or more into `stroke`: by the times
    // the window system stamped, or by when they reached the program.
    static bool stampedLate(const QKeyEvent& event, const Stroke& stroke);
    bool seenLate(const Stroke& stroke) const;

    Clock m_clock;
    QHash<int, Stroke> m_strokes; // the keys down, and those let go of
};
