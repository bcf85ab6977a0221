// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QDBusMessage;
class QDBusPendingCallWatcher;
class QKeyEvent;

// Qt 6.4–6.8 (6.8 unverified): the toolkit's relay gives keys the wrong answers.
// Tells the accessibility registry of each key the program is given before the
// program acts on it, so that a screen reader may take the key for itself. It
// takes the place of the toolkit's own relay, which in Qt 6.4 matches every
// answer to the oldest key still waiting: once one answer comes late, each
// later one drops or lets through the wrong key. Here each key waits for its
// own answer and for the keys before it, reaches the program in the order it
// came unless its answer says the screen reader took it, and goes on without
// an answer once its time is up; a late answer is then ignored. Keys go by the
// registry only while it says a screen reader listens, as the toolkit's do,
// and reach the program as events it sends itself, which the toolkit's relay
// lets pass. Whatever becomes of the registry or its listeners, a key reaches
// the program only after every key that came before it: while any is still to
// be handed on, the keys that follow go behind it, told or not. A registry
// that leaves one key unanswered for its whole time is taken for hung: the
// keys go on without it, untold, until it answers a question again.
class KeyRelay : public QObject {
    Q_OBJECT

public:
    // How long a key waits for its answer. The registry gives a screen reader
    // 3 s to answer and then answers for it; a key given up earlier could
    // reach the program although the screen reader takes it.
    static constexpr std::chrono::milliseconds TIMEOUT{4000};

    // Arms `expire` to run once a key's time is up (after TIMEOUT, unless a
    // test decides).
    using Deadline = std::function<void(std::function<void()> expire)>;

    explicit KeyRelay(const QDBusConnection& bus, Deadline deadline = {},
                      QObject* parent = nullptr);
    ~KeyRelay() override;

    // Relays the program's keys over the toolkit's accessibility bus whenever
    // it is connected. Once, after the application is made.
    static void relayToScreenReaders();

    // Whether keys go by the registry now.
    bool relaying() const { return m_relaying; }

    // Keys told to the registry whose answer has not come and whose time is not up.
    int unanswered() const;

    // Whether the registry left a key unanswered and has not answered since:
    // keys then go on untold.
    bool registryHung() const { return m_hung; }

    // Puts the relay before every other filter of the application's events
    // again, once the current event is done: the toolkit's relay puts itself
    // first whenever the registry's listeners change.
    void stayInFront();

signals:
    // The registry has said whether a screen reader listens.
    void listenersChecked(bool listening);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void listenersChanged(const QDBusMessage& signal);

private:
    enum class Fate { Waiting, Deliver, Drop };
    struct Key {
        std::uint64_t serial;
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> event;
        Fate fate = Fate::Waiting;
        QPointer<QDBusPendingCallWatcher> answer;
    };

    void checkListeners();
    // The registry's answer: the listeners of the screen readers, if any.
    void listenersAnswered(const QDBusMessage& reply);
    void setRelaying(bool relaying);
    // Key `serial`'s fate, unless it is known already.
    void settle(std::uint64_t serial, Fate fate);
    // Key `serial`'s time is up.
    void expire(std::uint64_t serial);
    // The registry left a key unanswered: no key waits for it any more.
    void registryStopsAnswering();
    // Puts `event` for `target` behind the keys still to be handed on; its serial.
    std::uint64_t queue(QObject* target, const QKeyEvent& event, Fate fate);
    // Hands the program the keys at the front whose fate is known, once
    // the current event is done.
    void deliverSettled();
    void handOn();
    // Whether the relay sees the application's keys: while it relays them
    // or any it took is still to be handed on.
    void updateFilter();

    QDBusConnection m_bus;
    Deadline m_deadline;
    bool m_relaying = false;
    bool m_hung = false;
    bool m_filtering = false;
    bool m_handingOn = false; // a hand-on is on its way
    std::uint64_t m_nextSerial = 0;
    std::deque<Key> m_keys; // in the order they came
};
