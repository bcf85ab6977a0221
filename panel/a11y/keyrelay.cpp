// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/keyrelay.h"

#include "panel/a11y/deviceevent.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace {

// QT_LOGGING_RULES="vending.keyrelay.debug=true" shows each key and its fate.
Q_LOGGING_CATEGORY(lcRelay, "vending.keyrelay", QtWarningMsg)

const QString REGISTRY = QStringLiteral("org.a11y.atspi.Registry");
const QString REGISTRY_PATH = QStringLiteral("/org/a11y/atspi/registry");
const QString CONTROLLER_PATH = QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller");
const QString CONTROLLER = QStringLiteral("org.a11y.atspi.DeviceEventController");
// The toolkit's connection to the accessibility bus.
const QString TOOLKIT_CONNECTION = QStringLiteral("a11y");
// D-Bus's own limit on a key's call, well beyond the relay's.
constexpr int CALL_TIMEOUT_MS = static_cast<int>(2 * KeyRelay::TIMEOUT.count());
// How long a question about the listeners waits for its answer.
constexpr int CHECK_TIMEOUT_MS = static_cast<int>(KeyRelay::TIMEOUT.count());

// Makes the relay once the toolkit is connected to the accessibility bus, and
// keeps it in front when accessibility is turned on or off: the toolkit turns
// it on and then installs its own relay.
class ScreenReaderWatch : public QObject, public QAccessible::ActivationObserver {
public:
    explicit ScreenReaderWatch(QObject* parent) : QObject(parent) {
        QAccessible::installActivationObserver(this);
        look();
    }
    ~ScreenReaderWatch() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool) override { look(); }

private:
    void look() {
        if (m_relay) {
            m_relay->stayInFront();
            return;
        }
        const QDBusConnection bus(TOOLKIT_CONNECTION);
        if (bus.isConnected())
            m_relay = new KeyRelay(bus, {}, this);
    }

    KeyRelay* m_relay = nullptr;
};

} // namespace

KeyRelay::KeyRelay(const QDBusConnection& bus, Deadline deadline, QObject* parent)
    : QObject(parent), m_bus(bus), m_deadline(std::move(deadline)) {
    if (!m_deadline)
        m_deadline = [this](std::function<void()> expire) {
            QTimer::singleShot(TIMEOUT, this, std::move(expire));
        };
    DeviceEvent::registerType();
    for (const char* change : {"EventListenerRegistered", "EventListenerDeregistered"})
        m_bus.connect(REGISTRY, REGISTRY_PATH, REGISTRY, QString::fromLatin1(change), this,
                      SLOT(listenersChanged(QDBusMessage)));
    checkListeners();
}

KeyRelay::~KeyRelay() {
    if (QCoreApplication* app = QCoreApplication::instance()) // gone when it deletes the relay
        app->removeEventFilter(this);
}

void KeyRelay::relayToScreenReaders() {
    new ScreenReaderWatch(QCoreApplication::instance());
}

int KeyRelay::unanswered() const {
    return static_cast<int>(std::count_if(m_keys.begin(), m_keys.end(),
                                          [](const Key& k) { return k.fate == Fate::Waiting; }));
}

void KeyRelay::stayInFront() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_filtering)
                QCoreApplication::instance()->installEventFilter(this); // moves it first
        },
        Qt::QueuedConnection);
}

void KeyRelay::listenersChanged(const QDBusMessage&) {
    // The toolkit's relay has just put itself first, or does so at once.
    stayInFront();
    checkListeners();
}

void KeyRelay::checkListeners() {
    if (!m_bus.isConnected()) { // no call to wait for
        QMetaObject::invokeMethod(
            this, [this] { listenersAnswered(QDBusMessage()); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(REGISTRY, REGISTRY_PATH, REGISTRY,
                                                             QStringLiteral("GetRegisteredEvents"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CHECK_TIMEOUT_MS), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        listenersAnswered(w->reply());
    });
}

void KeyRelay::listenersAnswered(const QDBusMessage& reply) {
    if (m_hung) {
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (reply.type() == QDBusMessage::ErrorMessage &&
            (error == QDBusError::NoReply || error == QDBusError::Timeout ||
             error == QDBusError::TimedOut)) {
            checkListeners(); // still no answer: ask again
            return;
        }
        qCDebug(lcRelay) << "the registry answers again";
        m_hung = false;
    }
    bool listening = false;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const auto listeners = reply.arguments().constFirst().value<QDBusArgument>();
        listeners.beginArray();
        listening = !listeners.atEnd();
        listeners.endArray(); // which frees what beginArray made
    }
    setRelaying(listening);
    emit listenersChecked(listening);
}

void KeyRelay::setRelaying(bool relaying) {
    if (relaying != m_relaying)
        qCDebug(lcRelay) << (relaying ? "a screen reader listens" : "no screen reader listens");
    m_relaying = relaying;
    if (!relaying) {
        for (Key& key : m_keys) {
            if (key.fate == Fate::Waiting)
                key.fate = Fate::Deliver;
            delete key.answer;
        }
        deliverSettled();
    }
    updateFilter();
}

void KeyRelay::updateFilter() {
    m_filtering = m_relaying || !m_keys.empty();
    if (m_filtering)
        QCoreApplication::instance()->installEventFilter(this); // first, or first again
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyRelay::eventFilter(QObject* watched, QEvent* event) {
    if (!event->spontaneous() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!m_relaying || m_hung) {
        if (m_keys.empty())
            return false; // nothing before it: straight on
        queue(watched, *key, Fate::Deliver);
        return true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(REGISTRY, CONTROLLER_PATH, CONTROLLER,
                                                       QStringLiteral("NotifyListenersSync"));
    call << QVariant::fromValue(DeviceEvent::of(*key));
    const QDBusPendingCall pending = m_bus.asyncCall(call, CALL_TIMEOUT_MS);
    if (pending.isFinished() && pending.isError()) { // never sent: the key goes on now
        if (m_keys.empty())
            return false;
        queue(watched, *key, Fate::Deliver);
        return true;
    }
    const std::uint64_t serial = queue(watched, *key, Fate::Waiting);
    qCDebug(lcRelay) << "key" << serial << event->type() << key->key() << "told";
    auto* answer = new QDBusPendingCallWatcher(pending, this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this, serial](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<bool> reply = *w;
                settle(serial, reply.isValid() && reply.value() ? Fate::Drop : Fate::Deliver);
            });
    m_keys.back().answer = answer;
    m_deadline([this, serial] { expire(serial); });
    return true;
}

std::uint64_t KeyRelay::queue(QObject* target, const QKeyEvent& event, Fate fate) {
    const std::uint64_t serial = m_nextSerial++;
    m_keys.push_back({serial, target, std::unique_ptr<QKeyEvent>(event.clone()), fate, {}});
    if (fate != Fate::Waiting)
        qCDebug(lcRelay) << "key" << serial << event.type() << event.key()
                         << "goes on behind the keys before it";
    deliverSettled();
    return serial;
}

void KeyRelay::settle(std::uint64_t serial, Fate fate) {
    const auto key = std::find_if(m_keys.begin(), m_keys.end(),
                                  [serial](const Key& k) { return k.serial == serial; });
    if (key == m_keys.end() || key->fate != Fate::Waiting)
        return; // an answer after the key's time was up, or the time after the answer
    key->fate = fate;
    qCDebug(lcRelay) << "key" << serial
                     << (fate == Fate::Drop                         ? "taken by the screen reader"
                         : key->answer && key->answer->isFinished() ? "answered"
                                                                    : "given up");
    if (key->answer)
        key->answer->deleteLater(); // no later answer reaches the key
    deliverSettled();
}

void KeyRelay::expire(std::uint64_t serial) {
    const auto key = std::find_if(m_keys.begin(), m_keys.end(),
                                  [serial](const Key& k) { return k.serial == serial; });
    if (key == m_keys.end() || key->fate != Fate::Waiting)
        return;
    settle(serial, Fate::Deliver);
    registryStopsAnswering();
}

void KeyRelay::registryStopsAnswering() {
    if (m_hung)
        return;
    qCDebug(lcRelay) << "the registry does not answer: keys go on without it";
    m_hung = true;
    for (Key& key : m_keys) {
        if (key.fate == Fate::Waiting)
            key.fate = Fate::Deliver;
        delete key.answer;
    }
    deliverSettled();
    checkListeners(); // its answer, whenever it comes, ends the wait
}

void KeyRelay::deliverSettled() {
    if (m_handingOn || m_keys.empty() || m_keys.front().fate == Fate::Waiting)
        return;
    m_handingOn = true;
    QMetaObject::invokeMethod(this, &KeyRelay::handOn, Qt::QueuedConnection);
}

void KeyRelay::handOn() {
    m_handingOn = false;
    while (!m_keys.empty() && m_keys.front().fate != Fate::Waiting) {
        Key key = std::move(m_keys.front());
        m_keys.pop_front();
        // Sent by the program, so not spontaneous: no relay takes it again.
        if (key.fate == Fate::Deliver && key.target)
            QCoreApplication::sendEvent(key.target, key.event.get());
    }
    if (!m_relaying && m_keys.empty())
        updateFilter();
}
