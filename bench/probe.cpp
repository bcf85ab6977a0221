// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// The program's window with a recorder around it, for the figures that can
// only be seen from inside: what each tick of the two timers repaints, and
// how evenly the ticks come.
//
//   vending-probe [--idle SECONDS] [--sales COUNT] [--verbose | --unrecorded]
//
// Opens the window as the program does, lets the display scroll by itself
// for --idle seconds (default 20), then buys --sales cans (default 20) the
// way a user would: drags the 2 dollar and 50 cent coins onto the slot and
// presses a selection, taking each one in turn. It prints key=value lines on
// standard output and quits; --verbose adds one line per timer tick and
// input on standard error. --unrecorded records and prints nothing, so that
// what its memory does over a long run, read from outside, is the window's
// own and not the record's.
//
// Every paint event of the window and its controls is recorded with its
// region in window coordinates, and is put down to the latest of these
// happenings before it: a display tick, a can tick or an input. A timer tick
// is timed when its timer event reaches the timer, just before timeout.

#include "panel/widgets/fontconfiguration.h"
#include "panel/window/machinewindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

QElapsedTimer sinceStart; // started first thing in main

enum class Cause { DisplayTick, CanTick, Input };

struct Happening {
    Happening(Cause what, qint64 atNs, bool changed, QRect before = {}, QRect after = {})
        : cause(what), ns(atNs), dirty(changed), canBefore(before), canAfter(after) {}

    Cause cause;
    qint64 ns;                 // since start
    bool dirty;                // it changed something that must be drawn again
    QRect canBefore, canAfter; // the can's place before and after a can tick
    QRegion painted;           // window coordinates
    std::set<QString> widgets;
    int paints = 0;
    bool shared = false;   // its repaint came in one batch with another happening's
    bool restarts = false; // an input that may restart the timers
};

class Recorder : public QObject {
public:
    explicit Recorder(MachineWindow& form)
        : m_form(form), m_displayTimer(form.findChild<QTimer*>("timerDisplay")),
          m_canTimer(form.findChild<QTimer*>("timerCanOut")),
          m_display(form.findChild<QLabel*>("lblDisplay")),
          m_can(form.findChild<QWidget*>("imgCan")) {
        if (!m_displayTimer || !m_canTimer || !m_display || !m_can) {
            std::fprintf(stderr, "vending-probe: the window lacks a timer or control it needs\n");
            std::exit(1);
        }
        connect(m_displayTimer, &QTimer::timeout, this, [this] {
            add({Cause::DisplayTick, m_displayDue, m_textBefore != m_display->text()});
        });
        connect(m_canTimer, &QTimer::timeout, this, [this] {
            const QRect after = m_can->geometry();
            add({Cause::CanTick, m_canDue, after != m_canBefore, m_canBefore, after});
        });
    }

    // An input is about to be made; `restarts` if it may start the timers afresh.
    void input(bool restarts) {
        Happening happening(Cause::Input, sinceStart.nsecsElapsed(), true);
        happening.restarts = restarts;
        add(std::move(happening));
    }
    void setRecording(bool on) { m_recording = on; }
    const std::vector<Happening>& log() const { return m_log; }
    qint64 firstFrameNs() const { return m_firstFrameNs; }

    QRect windowRect(const QWidget* widget) const {
        return QRect(widget->mapTo(&m_form, QPoint(0, 0)), widget->size());
    }
    QRect displayRect() const { return windowRect(m_display); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            if (watched == m_displayTimer) {
                m_displayDue = sinceStart.nsecsElapsed();
                m_textBefore = m_display->text();
            } else if (watched == m_canTimer) {
                m_canDue = sinceStart.nsecsElapsed();
                m_canBefore = m_can->geometry();
            }
        } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget != &m_form && !m_form.isAncestorOf(widget))
                return false;
            if (m_firstFrameNs < 0 && widget == &m_form) {
                m_firstFrameNs = 0; // the frame ends when the event loop is next free
                QTimer::singleShot(0, this, [this] { m_firstFrameNs = sinceStart.nsecsElapsed(); });
            }
            if (m_recording && !m_log.empty()) {
                Happening& last = m_log.back();
                last.painted += static_cast<QPaintEvent*>(event)->region().translated(
                    widget->mapTo(&m_form, QPoint(0, 0)));
                last.widgets.insert(widget->objectName());
                ++last.paints;
            }
        }
        return false;
    }

private:
    void add(Happening happening) {
        if (!m_recording)
            return;
        // Two happenings with no repaint between them share the one that follows.
        if (!m_log.empty() && m_log.back().dirty && m_log.back().paints == 0) {
            m_log.back().shared = true;
            happening.shared = true;
        }
        m_log.push_back(std::move(happening));
    }

    MachineWindow& m_form;
    QTimer* m_displayTimer;
    QTimer* m_canTimer;
    QLabel* m_display;
    QWidget* m_can;
    bool m_recording = false;
    qint64 m_displayDue = 0;
    qint64 m_canDue = 0;
    QString m_textBefore;
    QRect m_canBefore;
    qint64 m_firstFrameNs = -1;
    std::vector<Happening> m_log;
};

// Mouse input as the window system delivers it: every event of a press goes
// to the control that was pressed.
class User {
public:
    explicit User(MachineWindow& form) : m_form(form) {}

    void dropOnSlot(const char* coin) const {
        QWidget* picture = control(coin);
        const QPoint slot = centre(control("imgSlot"));
        send(picture, QEvent::MouseButtonPress, centre(picture), Qt::LeftButton, Qt::LeftButton);
        send(picture, QEvent::MouseMove, slot, Qt::NoButton, Qt::LeftButton);
        send(picture, QEvent::MouseButtonRelease, slot, Qt::LeftButton, Qt::NoButton);
    }
    void press(QWidget* button) const {
        send(button, QEvent::MouseButtonPress, centre(button), Qt::LeftButton, Qt::LeftButton);
    }
    void release(QWidget* button) const {
        send(button, QEvent::MouseButtonRelease, centre(button), Qt::LeftButton, Qt::NoButton);
    }

    QWidget* control(const char* name) const {
        QWidget* widget = m_form.findChild<QWidget*>(name);
        if (!widget) {
            std::fprintf(stderr, "vending-probe: no control %s\n", name);
            std::exit(1);
        }
        return widget;
    }

private:
    QPoint centre(const QWidget* widget) const {
        return widget->mapTo(&m_form, widget->rect().center());
    }
    void send(QWidget* target, QEvent::Type type, QPoint windowPoint, Qt::MouseButton button,
              Qt::MouseButtons buttons) const {
        QMouseEvent event(type, QPointF(target->mapFrom(&m_form, windowPoint)),
                          QPointF(m_form.mapToGlobal(windowPoint)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    MachineWindow& m_form;
};

qint64 area(const QRegion& region) {
    qint64 sum = 0;
    for (const QRect& rect : region)
        sum += qint64(rect.width()) * rect.height();
    return sum;
}

double median(std::vector<double> values) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The nearest-rank percentile.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
}

void put(const char* key, double value) {
    std::printf("%s=%.6g\n", key, value);
}
void put(const char* key, qint64 value) {
    std::printf("%s=%lld\n", key, static_cast<long long>(value));
}
void put(const char* key, const char* value) {
    std::printf("%s=%s\n", key, value);
}
void put(const char* key, QRect rect) {
    std::printf("%s=%d,%d,%dx%d\n", key, rect.x(), rect.y(), rect.width(), rect.height());
}

const char* name(Cause cause) {
    switch (cause) {
    case Cause::DisplayTick:
        return "display";
    case Cause::CanTick:
        return "can";
    case Cause::Input:
        return "input";
    }
    return "?";
}

void dump(const Happening& h) {
    QStringList rects;
    for (const QRect& r : h.painted)
        rects << QStringLiteral("%1,%2,%3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    QStringList widgets;
    for (const QString& w : h.widgets)
        widgets << (w.isEmpty() ? QStringLiteral("(unnamed)") : w);
    std::fprintf(stderr, "%10.3f ms %-7s %s%s paints=%d region=[%s] widgets=[%s]\n",
                 double(h.ns) / 1e6, name(h.cause), h.dirty ? "dirty" : "clean",
                 h.shared ? " shared" : "", h.paints, qPrintable(rects.join(' ')),
                 qPrintable(widgets.join(' ')));
}

void report(const Recorder& recorder, const QWidget& form, bool verbose) {
    const qint64 windowArea = qint64(form.width()) * form.height();
    const QRect display = recorder.displayRect();

    std::vector<double> displayShares, canShares, displayDeviations, canDeviations;
    qint64 displayOutside = 0, displayUnpainted = 0, displayClean = 0, displayCleanPainted = 0;
    qint64 canOutside = 0, canUnpainted = 0, canStops = 0, canStopsPainted = 0, shared = 0;
    QRect displayBounds, canExcessBounds;
    qint64 lastDisplay = -1, lastCan = -1;

    // Ticks repainted in one batch are checked together: the batch may take
    // in no more than the areas of all of them.
    qint64 sharedBatches = 0, sharedOutside = 0;
    QRegion batchAllowed, batchPainted;
    bool batchHasInput = false;

    for (const Happening& h : recorder.log()) {
        if (verbose)
            dump(h);
        if (h.shared) {
            batchHasInput |= h.cause == Cause::Input;
            if (h.cause == Cause::DisplayTick && h.dirty)
                batchAllowed += display;
            else if (h.cause == Cause::CanTick)
                batchAllowed += QRegion(h.canBefore).united(h.canAfter);
            batchPainted += h.painted;
            if (h.paints > 0) { // the batch ends with the happening its repaint came after
                if (!batchHasInput) {
                    ++sharedBatches;
                    sharedOutside += !batchPainted.subtracted(batchAllowed).isEmpty();
                }
                batchAllowed = batchPainted = QRegion();
                batchHasInput = false;
            }
        }
        if (h.cause == Cause::Input) {
            if (h.restarts) // an interval across it is not one period
                lastDisplay = lastCan = -1;
            continue;
        }
        const double share = double(area(h.painted)) / double(windowArea);
        if (h.cause == Cause::DisplayTick) {
            if (lastDisplay >= 0)
                displayDeviations.push_back(std::abs(double(h.ns - lastDisplay) / 1e6 - 500.0));
            lastDisplay = h.ns;
            if (h.shared) {
                ++shared;
            } else if (!h.dirty) {
                ++displayClean;
                displayCleanPainted += h.paints > 0;
            } else {
                displayShares.push_back(share);
                displayBounds |= h.painted.boundingRect();
                displayUnpainted += h.painted.isEmpty();
                displayOutside += !h.painted.subtracted(display).isEmpty();
            }
        } else {
            if (lastCan >= 0)
                canDeviations.push_back(std::abs(double(h.ns - lastCan) / 1e6 - 50.0));
            lastCan = h.ns;
            if (h.shared) {
                ++shared;
            } else if (!h.dirty) {
                ++canStops;
                canStopsPainted += h.paints > 0;
            } else {
                canShares.push_back(share);
                canUnpainted += h.painted.isEmpty();
                const QRegion excess =
                    h.painted.subtracted(QRegion(h.canBefore).united(h.canAfter));
                canOutside += !excess.isEmpty();
                canExcessBounds |= excess.boundingRect();
            }
        }
    }

    put("window_area", windowArea);
    put("start_first_frame_ms", double(recorder.firstFrameNs()) / 1e6);
    put("display_rect", display);
    put("display_ticks", qint64(displayShares.size()));
    put("display_share_median", median(displayShares));
    put("display_share_max", maximum(displayShares));
    put("display_paint_bounds", displayBounds);
    put("display_outside", displayOutside);
    put("display_unpainted", displayUnpainted);
    put("display_unchanged_ticks", displayClean);
    put("display_unchanged_painted", displayCleanPainted);
    put("display_only_rect", !displayShares.empty() && displayOutside == 0 &&
                                     displayUnpainted == 0 && displayCleanPainted == 0
                                 ? "yes"
                                 : "no");
    put("can_steps", qint64(canShares.size()));
    put("can_share_median", median(canShares));
    put("can_share_max", maximum(canShares));
    put("can_outside", canOutside);
    put("can_excess_bounds", canExcessBounds);
    put("can_unpainted", canUnpainted);
    put("can_stop_ticks", canStops);
    put("can_stop_painted", canStopsPainted);
    put("can_only_rects",
        !canShares.empty() && canOutside == 0 && canUnpainted == 0 && canStopsPainted == 0 ? "yes"
                                                                                           : "no");
    put("shared_ticks", shared);
    put("shared_batches", sharedBatches);
    put("shared_outside", sharedOutside);
    put("display_intervals", qint64(displayDeviations.size()));
    put("display_dev_median_ms", median(displayDeviations));
    put("display_dev_p99_ms", percentile(displayDeviations, 99));
    put("display_dev_max_ms", maximum(displayDeviations));
    put("can_intervals", qint64(canDeviations.size()));
    put("can_dev_median_ms", median(canDeviations));
    put("can_dev_p99_ms", percentile(canDeviations, 99));
    put("can_dev_max_ms", maximum(canDeviations));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    sinceStart.start();
    double idleSeconds = 20;
    int sales = 20;
    bool verbose = false;
    bool recording = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--idle") && i + 1 < argc) {
            idleSeconds = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--sales") && i + 1 < argc) {
            sales = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--verbose")) {
            verbose = true;
        } else if (!std::strcmp(argv[i], "--unrecorded")) {
            recording = false;
        } else {
            std::fprintf(stderr, "usage: vending-probe [--idle SECONDS] [--sales COUNT] "
                                 "[--verbose | --unrecorded]\n");
            return 2;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("vending-machine");
    QGuiApplication::setDesktopFileName("vending-machine");
    put("start_app_ms", double(sinceStart.nsecsElapsed()) / 1e6);
    MachineWindow window(nullptr,
                         [] { usePanelFontConfiguration(); }); // as app/main.cpp does on X11
    put("start_form_ms", double(sinceStart.nsecsElapsed()) / 1e6);

    Recorder recorder(window);
    app.installEventFilter(&recorder);
    const User user(window);
    window.show();

    constexpr int SETTLE_MS = 1000; // the first frame and whatever follows it
    constexpr int HOLD_MS = 125;    // how long a selection is held down, between can steps
    constexpr int SALE_MS = 800;    // from one press to the next; a drop takes 550
    int sold = 0;
    std::function<void()> sell = [&] {
        if (sold == sales) {
            QTimer::singleShot(SALE_MS, &app, [&] {
                recorder.setRecording(false);
                if (recording)
                    report(recorder, window, verbose);
                QApplication::quit();
            });
            return;
        }
        QWidget* button = user.control(qPrintable(QStringLiteral("cmdOrder(%1)").arg(sold % 10)));
        ++sold;
        recorder.input(true); // the press stops and starts both timers
        user.dropOnSlot("img2d");
        user.dropOnSlot("img50c"); // 2.50 pays for any selection
        user.press(button);
        QTimer::singleShot(HOLD_MS, &app, [&, button] {
            recorder.input(false); // a release leaves a running timer's beat alone
            user.release(button);
        });
        QTimer::singleShot(SALE_MS, &app, sell);
    };
    QTimer::singleShot(SETTLE_MS, &app, [&] {
        recorder.setRecording(recording);
        QTimer::singleShot(int(idleSeconds * 1000), &app, sell);
    });
    return QApplication::exec();
}
