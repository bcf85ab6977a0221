// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"
#include "core/dispense.h"
#include "core/machinestate.h"
#include "core/vending.h"
#include "display/display.h"
#include "recordingpanel.h"
#include "referencemodel.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The machine and the reference model are fed the same random events, and
// after every event the whole of both is compared: the machine's state, what
// its panel was told, and that no money appears or disappears.
//
// VM_MODEL_SEED=7,8,9 runs those seeds instead of the fixed ones and
// VM_MODEL_EVENTS=N sets how many events each seed runs.

using reference::Event;

namespace {

constexpr std::int64_t DEFAULT_EVENTS_PER_SEED = 250'000;
constexpr std::array<quint64, 4> DEFAULT_SEEDS = {20240601, 1, 2, 3};

// The real machine behind the same events, with a tally of the money that
// went in and came out.
struct CoreMachine {
    MachineState state;
    RememberingPanel panel;
    std::int64_t coinsInCents = 0;
    std::int64_t paidOutCents = 0;
    bool payoutMissing = false; // a sale or refund that left no changeAmount

    CoreMachine() { onLoad(state); }

    void apply(Event e) {
        static constexpr std::array<DropSource, 7> sources = {
            DropSource::Coin5c, DropSource::Coin10c, DropSource::Coin20c,     DropSource::Coin50c,
            DropSource::Coin1d, DropSource::Coin2d,  DropSource::OtherPicture};
        if (reference::isDrop(e)) {
            if (reference::isCoin(e))
                coinsInCents += reference::COIN_CENTS[std::size_t(e)];
            dropOnSlot(state, sources[std::size_t(e)]);
        } else if (reference::isPress(e)) {
            const int i = reference::selectionOf(e);
            const auto stockBefore = state.itemStock[i];
            pressSelection(state, panel, i);
            if (state.itemStock[i] != stockBefore)
                notePayout();
        } else if (e == Event::Refund) {
            refund(state, panel);
            notePayout();
        } else if (e == Event::Release) {
            releaseSelection(state, panel);
        } else if (e == Event::DisplayTick) {
            displayTick(state, panel);
        } else if (e == Event::CanTick) {
            canTick(panel);
        } else if (e == Event::Load) {
            *this = CoreMachine{};
        }
    }

private:
    void notePayout() {
        if (state.changeAmount)
            paidOutCents += toCents(*state.changeAmount);
        else
            payoutMissing = true;
    }
};

std::string quoted(const QString& text) {
    return '"' + text.toStdString() + '"';
}
std::string quoted(const std::string& text) {
    return '"' + text + '"';
}
std::string centsText(std::optional<std::int64_t> cents) {
    return cents ? std::to_string(*cents) : std::string("none");
}

// Every way `core` differs from `model`, and every broken invariant; empty
// when all agree.
std::string differences(const reference::Machine& model, const CoreMachine& core) {
    std::string out;
    auto differ = [&](const char* what, const std::string& expected, const std::string& actual) {
        out += "  ";
        out += what;
        out += ": expected " + expected + ", got " + actual + '\n';
    };
    auto sameText = [](const QString& actual, const std::string& expected) {
        return actual == QLatin1StringView(expected.data(), qsizetype(expected.size()));
    };
    const MachineState& s = core.state;
    const RememberingPanel& p = core.panel;

    const std::int64_t creditCents = toCents(s.credit);
    if (creditCents != model.creditCents || s.credit < 0)
        differ("credit (cents)", std::to_string(model.creditCents),
               std::to_string(creditCents) + " (" +
                   QString::number(s.credit, 'g', 17).toStdString() + ")");
    const std::optional<std::int64_t> change =
        s.changeAmount ? std::optional(toCents(*s.changeAmount)) : std::nullopt;
    if (change != model.changeCents || (s.changeAmount && *s.changeAmount < 0))
        differ("changeAmount (cents)", centsText(model.changeCents), centsText(change));
    if (!sameText(p.changeText, model.changeText))
        differ("change text", quoted(model.changeText), quoted(p.changeText));
    if (!sameText(s.marqueeText, model.marquee))
        differ("marqueeText", quoted(model.marquee), quoted(s.marqueeText));
    if (s.displayFrozen != model.frozen)
        differ("displayFrozen", model.frozen ? "true" : "false",
               s.displayFrozen ? "true" : "false");
    if (!sameText(p.displayText, model.displayText))
        differ("display text", quoted(model.displayText), quoted(p.displayText));
    if (p.canTop != float(model.canTop))
        differ("can top", std::to_string(model.canTop), std::to_string(p.canTop));
    if (p.displayTimer != model.displayTimer)
        differ("display timer", std::to_string(model.displayTimer), std::to_string(p.displayTimer));
    if (p.canTimer != model.canTimer)
        differ("can timer", std::to_string(model.canTimer), std::to_string(p.canTimer));

    std::int64_t salesCents = 0;
    for (int i = 0; i < reference::SELECTIONS; ++i) {
        auto which = [i](const char* what) { return what + std::to_string(i); };
        if (s.itemStock[i] != model.stock[i])
            differ(which("stock of selection ").c_str(), std::to_string(model.stock[i]),
                   std::to_string(s.itemStock[i]));
        if (s.itemStock[i] < 0 || s.itemStock[i] > reference::FULL_STOCK)
            differ(which("stock within 0..10 of selection ").c_str(), "yes",
                   std::to_string(s.itemStock[i]));
        if (toCents(s.itemPrice[i]) != reference::PRICE_CENTS[i])
            differ(which("price in cents of selection ").c_str(),
                   std::to_string(reference::PRICE_CENTS[i]),
                   std::to_string(toCents(s.itemPrice[i])));
        salesCents += (reference::FULL_STOCK - s.itemStock[i]) * toCents(s.itemPrice[i]);
    }
    if (core.payoutMissing)
        differ("changeAmount after a payout", "set", "unset");
    const std::int64_t accounted = creditCents + core.paidOutCents + salesCents;
    if (accounted != core.coinsInCents)
        differ("coins in = credit + paid out + sales (cents)", std::to_string(core.coinsInCents),
               std::to_string(creditCents) + " + " + std::to_string(core.paidOutCents) + " + " +
                   std::to_string(salesCents) + " = " + std::to_string(accounted));
    return out;
}

struct Mismatch {
    std::ptrdiff_t index; // of the event after which the two first differ, -1 before any
    std::string what;
};

// Runs `events` on a fresh machine and a fresh model; the first mismatch.
std::optional<Mismatch> replay(const std::vector<Event>& events) {
    reference::Machine model;
    CoreMachine core;
    if (std::string what = differences(model, core); !what.empty())
        return Mismatch{-1, std::move(what)};
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(events.size()); ++i) {
        model.apply(events[i]);
        core.apply(events[i]);
        std::string what = differences(model, core);
        if (!what.empty())
            return Mismatch{i, std::move(what)};
    }
    return std::nullopt;
}

// A failing sequence with as many events left out as still keeps it failing:
// halves, quarters, ... and finally single events are tried away.
std::vector<Event> shrink(std::vector<Event> events) {
    std::int64_t budget = 50'000'000; // events replayed at most
    for (std::size_t chunk = std::max<std::size_t>(1, events.size() / 2);; chunk /= 2) {
        for (std::size_t start = 0; start < events.size() && budget > 0;) {
            std::vector<Event> candidate(events.begin(), events.begin() + start);
            candidate.insert(candidate.end(),
                             events.begin() + std::min(events.size(), start + chunk), events.end());
            budget -= std::int64_t(candidate.size());
            if (const auto mismatch = replay(candidate)) {
                candidate.resize(std::size_t(mismatch->index + 1));
                events = std::move(candidate);
            } else {
                start += chunk;
            }
        }
        if (chunk == 1 || budget <= 0)
            return events;
    }
}

// `events` readably, runs of one event written once with a count, ten to a
// line, each line starting with the index of its first event.
std::string listing(const std::vector<Event>& events) {
    std::string out;
    int onLine = 0;
    for (std::size_t i = 0; i < events.size();) {
        std::size_t run = 1;
        while (i + run < events.size() && events[i + run] == events[i])
            ++run;
        if (onLine == 0) {
            std::string at = std::to_string(i);
            out += "    [" + std::string(at.size() < 6 ? 6 - at.size() : 0, ' ') + at + "] ";
        } else {
            out += ", ";
        }
        out += reference::eventName(events[i]);
        if (run > 1)
            out += " x" + std::to_string(run);
        if (++onLine == 10) {
            out += '\n';
            onLine = 0;
        }
        i += run;
    }
    if (onLine != 0)
        out += '\n';
    return out;
}

// Random events, biased towards what makes the machine interesting: a
// customer who pays for a favourite selection (and so sells it out), long
// runs of one coin (large credits), runs of ticks, buttons pressed again
// before their release, and a new machine from time to time. Every machine
// has a main favourite, each selection in turn, so that all of them sell out.
//
// A seed gives the same events with any compiler and standard library: the
// engine is fully specified, the draws are made here rather than by the
// std distributions, and never two in one expression.
class EventGenerator {
public:
    explicit EventGenerator(quint64 seed) : rng(seed) { newEpisode(); }

    Event next(const reference::Machine& model) {
        if (left-- <= 0) {
            newEpisode();
            return Event::Load;
        }
        if (runLeft > 0) {
            --runLeft;
            return runEvent;
        }
        if (pending) {
            return *std::exchange(pending, std::nullopt);
        }
        const int roll = uniform(0, 99);
        if (roll < 50)
            return customerStep(model);
        if (roll < 66)
            return Event(uniform(0, reference::EVENT_COUNT - 2)); // anything but a load
        if (roll < 78)
            return run(Event::DisplayTick, uniform(1, 40));
        if (roll < 85)
            return run(Event::CanTick, uniform(1, 15));
        if (roll < 89) {
            const Event e = coin();
            const bool long_ = chance(0.04);
            return run(e, long_ ? uniform(200, 3000) : uniform(2, 30));
        }
        if (roll < 94) {
            const Event e = reference::press(uniform(0, reference::SELECTIONS - 1));
            return run(e, uniform(2, 4));
        }
        if (roll < 98)
            return Event::Release;
        return Event::Refund;
    }

private:
    std::mt19937_64 rng;
    int left = 0; // events until the next load
    int episodes = 0;
    std::array<int, 2> favourites{};
    int target = 0;
    Event runEvent = Event::DisplayTick;
    int runLeft = 0;
    std::optional<Event> pending;

    // low..high, both included; the modulo's bias is far below what matters.
    int uniform(int low, int high) { return low + int(rng() % std::uint64_t(high - low + 1)); }
    bool chance(double p) { return double(rng() >> 11) * 0x1p-53 < p; }
    Event coin() { return Event(uniform(0, 5)); }

    Event run(Event e, int length) {
        runEvent = e;
        runLeft = length - 1;
        return e;
    }

    int newTarget() {
        const double p = double(rng() >> 11) * 0x1p-53;
        if (p < 0.65)
            return favourites[0];
        if (p < 0.8)
            return favourites[1];
        return uniform(0, reference::SELECTIONS - 1);
    }

    void newEpisode() {
        const int kind = uniform(0, 3);
        left = kind == 0 ? uniform(1, 40) : kind == 3 ? uniform(1500, 6000) : uniform(100, 1500);
        favourites[0] = episodes++ % reference::SELECTIONS;
        favourites[1] = uniform(0, reference::SELECTIONS - 1);
        target = newTarget();
        runLeft = 0;
        pending.reset();
    }

    // Pays for the target, sometimes a little more, then presses it and
    // usually lets go.
    Event customerStep(const reference::Machine& model) {
        if (model.creditCents < reference::PRICE_CENTS[std::size_t(target)] || chance(0.15))
            return coin();
        const Event e = reference::press(target);
        if (chance(0.8))
            pending = Event::Release;
        target = newTarget();
        return e;
    }
};

struct RunStats {
    std::int64_t sales = 0;
    std::int64_t outOfOrder = 0;
    std::int64_t refunds = 0;
    std::int64_t loads = 0;
    std::int64_t pressedAgain = 0; // presses with the display still frozen
    std::int64_t maxCreditCents = 0;
    std::size_t longestLoad = 0; // most events between two loads
    double maxCreditDrift = 0;   // |credit * 100 - its cents|, the doubles' rounding
    std::array<int, reference::SELECTIONS> sellOuts{};
};

std::vector<quint64> seedsFromEnvironment() {
    std::vector<quint64> seeds;
    for (const QString& word :
         qEnvironmentVariable("VM_MODEL_SEED").split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint64 seed = word.trimmed().toULongLong(&ok);
        if (ok)
            seeds.push_back(seed);
        else
            qWarning("VM_MODEL_SEED: %s is not a seed", qPrintable(word));
    }
    return seeds;
}

} // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The model writes amounts the way the locale the test runs in does.
    void theModelWritesDollarsAsTheLocaleDoes() {
        const std::int64_t amounts[] = {0, 5, 180, 99'999, 100'000, 123'456'789, 100'000'000'000};
        for (std::int64_t cents : amounts)
            QCOMPARE(QString::fromStdString(reference::dollars(cents)),
                     formatCurrency(double(cents) / 100.0));
    }

    void machineAgreesWithTheModel_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<qint64>("events");
        bool ok = false;
        qint64 events = qEnvironmentVariableIntValue("VM_MODEL_EVENTS", &ok);
        if (!ok || events <= 0)
            events = DEFAULT_EVENTS_PER_SEED;
        std::vector<quint64> seeds = seedsFromEnvironment();
        if (seeds.empty())
            seeds.assign(DEFAULT_SEEDS.begin(), DEFAULT_SEEDS.end());
        for (quint64 seed : seeds)
            QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed << events;
    }
    void machineAgreesWithTheModel() {
        QFETCH(quint64, seed);
        QFETCH(qint64, events);
        EventGenerator generator(seed);
        reference::Machine model;
        CoreMachine core;
        std::vector<Event> sinceLoad; // the events that made the current state
        RunStats stats;
        QVERIFY2(differences(model, core).empty(), differences(model, core).c_str());

        for (qint64 n = 0; n < events; ++n) {
            const Event e = generator.next(model);
            if (e == Event::Load) {
                sinceLoad.clear();
                ++stats.loads;
            } else {
                sinceLoad.push_back(e);
                stats.longestLoad = std::max(stats.longestLoad, sinceLoad.size());
            }
            if (reference::isPress(e) && model.frozen)
                ++stats.pressedAgain;
            const auto salesBefore = model.salesCents;
            const auto stockBefore = model.stock;
            model.apply(e);
            core.apply(e);

            const std::string what = differences(model, core);
            if (!what.empty()) {
                report(seed, n, sinceLoad, what);
                QFAIL(qPrintable(QStringLiteral("the machine differs from the model (seed %1, "
                                                "event %2); see above")
                                     .arg(seed)
                                     .arg(n)));
            }

            if (model.salesCents != salesBefore)
                ++stats.sales;
            if (reference::isPress(e) && model.marquee == reference::OUT_OF_ORDER)
                ++stats.outOfOrder;
            if (e == Event::Refund)
                ++stats.refunds;
            for (int i = 0; i < reference::SELECTIONS; ++i)
                stats.sellOuts[i] += model.stock[i] == 0 && stockBefore[i] == 1;
            stats.maxCreditCents = std::max(stats.maxCreditCents, model.creditCents);
            stats.maxCreditDrift =
                std::max(stats.maxCreditDrift,
                         std::abs(core.state.credit * 100.0 - double(model.creditCents)));
        }

        QString sellOuts;
        for (int count : stats.sellOuts)
            sellOuts += QString::number(count) + u' ';
        qInfo(
            "seed %llu: %lld events, %lld loads (longest run %zu), %lld sales, %lld out of order, "
            "%lld refunds, %lld presses while frozen, largest credit %s (drift %.3g cent), "
            "sell-outs by selection: %s",
            static_cast<unsigned long long>(seed), static_cast<long long>(events),
            static_cast<long long>(stats.loads), stats.longestLoad,
            static_cast<long long>(stats.sales), static_cast<long long>(stats.outOfOrder),
            static_cast<long long>(stats.refunds), static_cast<long long>(stats.pressedAgain),
            reference::dollars(stats.maxCreditCents).c_str(), stats.maxCreditDrift,
            qPrintable(sellOuts.trimmed()));

        // A full-length run has to have reached the states worth testing.
        if (events >= DEFAULT_EVENTS_PER_SEED) {
            for (int i = 0; i < reference::SELECTIONS; ++i)
                QVERIFY2(stats.sellOuts[i] > 0,
                         qPrintable(QString("selection %1 never sold out").arg(i)));
            QVERIFY(stats.outOfOrder > 0);
            QVERIFY(stats.pressedAgain > 0);
            QVERIFY(stats.maxCreditCents >= 100'000);
        }
    }

private:
    // Prints the seed, the shortest failing prefix (the events since the
    // last load, up to the first mismatch, checked again by a replay) and a
    // shorter failing sequence with events left out, when there is one.
    static void report(quint64 seed, qint64 n, const std::vector<Event>& sinceLoad,
                       const std::string& what) {
        const auto mismatch = replay(sinceLoad);
        std::string out = "seed " + std::to_string(seed) + ", event " + std::to_string(n) + ": " +
                          "the machine differs from the model\n" + what;
        if (!mismatch) {
            out += "  but a replay of the " + std::to_string(sinceLoad.size()) +
                   " events since the last load does not fail: the run depends on more than "
                   "those events\n";
        } else {
            const std::vector<Event> prefix(sinceLoad.begin(),
                                            sinceLoad.begin() + (mismatch->index + 1));
            out += "  shortest failing prefix, " + std::to_string(prefix.size()) +
                   " events on a freshly loaded machine:\n" + listing(prefix);
            const std::vector<Event> shrunk = shrink(prefix);
            if (shrunk.size() < prefix.size()) {
                out += "  the same with events left out, " + std::to_string(shrunk.size()) +
                       " events:\n" + listing(shrunk) + "  which fails with\n" +
                       replay(shrunk)->what;
            }
        }
        out += "  run it again with VM_MODEL_SEED=" + std::to_string(seed) +
               " VM_MODEL_EVENTS=" + std::to_string(n + 1) + '\n';
        qInfo().noquote() << QString::fromStdString(out);
    }
};

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
