// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QList>

// A screen reader's listener as the registry lists it: its bus name and the
// event it listens for.
struct RegistryListener {
    QString bus;
    QString event;
};
Q_DECLARE_METATYPE(RegistryListener)

inline QDBusArgument& operator<<(QDBusArgument& argument, const RegistryListener& listener) {
    argument.beginStructure();
    argument << listener.bus << listener.event;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, RegistryListener& listener) {
    argument.beginStructure();
    argument >> listener.bus >> listener.event;
    argument.endStructure();
    return argument;
}

// The accessibility registry, as far as a program's keys see it: it lists
// whether a screen reader listens, signals each change of that, and keeps
// each key it is told of unanswered until the test answers it. Hung, it
// answers no question until it is woken.
class FakeRegistry : public QDBusVirtualObject {
public:
    explicit FakeRegistry(QDBusConnection bus) : m_bus(std::move(bus)) {
        qDBusRegisterMetaType<RegistryListener>();
        qDBusRegisterMetaType<QList<RegistryListener>>();
        m_ready = m_bus.registerVirtualObject(PATH, this, QDBusConnection::SubPath) &&
                  m_bus.registerService(QStringLiteral("org.a11y.atspi.Registry"));
    }
    ~FakeRegistry() override { m_bus.unregisterObject(PATH); }

    bool ready() const { return m_ready; }

    // A screen reader starts listening (once more), or stops.
    void setListening(bool listening) {
        m_listening = listening;
        QDBusMessage change =
            QDBusMessage::createSignal(PATH, QStringLiteral("org.a11y.atspi.Registry"),
                                       listening ? QStringLiteral("EventListenerRegistered")
                                                 : QStringLiteral("EventListenerDeregistered"));
        change << m_bus.baseService() << QStringLiteral("object:state-changed:focused");
        m_bus.send(change);
    }

    // The keys told, answered or not, in the order they came.
    const QList<QDBusMessage>& keys() const { return m_keys; }

    // Answers key `key`: "yes" the screen reader takes it, "no" it does not,
    // "error" the registry failed.
    void answer(int key, const QString& how) {
        const QDBusMessage& call = m_keys.at(key);
        m_bus.send(how == QStringLiteral("error")
                       ? call.createErrorReply(QDBusError::Failed, QStringLiteral("failed"))
                       : call.createReply(how == QStringLiteral("yes")));
    }

    // Forgets the keys told, answered or not.
    void forget() { m_keys.clear(); }

    // Stops answering questions, or answers those kept meanwhile and goes on.
    void hang(bool hung) {
        m_hung = hung;
        while (!hung && !m_held.isEmpty())
            answerQuestion(m_held.takeFirst());
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        // In the test's thread, whichever thread the bus delivers in.
        QMetaObject::invokeMethod(
            this, [this, message] { take(message); }, Qt::QueuedConnection);
        return true;
    }

private:
    void take(const QDBusMessage& message) {
        if (message.member() == QStringLiteral("NotifyListenersSync"))
            m_keys << message;
        else if (m_hung)
            m_held << message;
        else
            answerQuestion(message);
    }

    void answerQuestion(const QDBusMessage& message) {
        QList<RegistryListener> listeners;
        if (m_listening)
            listeners << RegistryListener{QStringLiteral(":1.1"), QStringLiteral("object:")};
        m_bus.send(message.createReply(QVariant::fromValue(listeners)));
    }

    inline static const QString PATH = QStringLiteral("/org/a11y/atspi/registry");
    QDBusConnection m_bus;
    bool m_ready = false;
    bool m_listening = false;
    bool m_hung = false;
    QList<QDBusMessage> m_keys;
    QList<QDBusMessage> m_held; // questions kept while hung
};
