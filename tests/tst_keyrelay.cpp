// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "fakeregistry.h"
#include "panel/a11y/deviceevent.h"
#include "panel/a11y/keyrelay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// A widget that writes down the keys it is given, and whether they came
// spontaneously (from the window system) or from the program.
class KeyTarget : public QWidget {
public:
    QString typed;
    int spontaneous = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            typed += static_cast<QKeyEvent*>(event)->text();
            spontaneous += event->spontaneous();
            return true;
        }
        return QWidget::event(event);
    }
};

// Takes every spontaneous key, as the toolkit's own relay does.
class Grabber : public QObject {
public:
    int taken = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool key = event->spontaneous() && event->type() == QEvent::KeyPress;
        taken += key;
        return key;
    }
};

// A press of `letter` (a to z, 0 to 9, Tab or space) as the window system gives it.
void pressLetter(QWidget* widget, QChar letter) {
    Qt::Key key = Qt::Key_Space;
    if (letter == u'\t')
        key = Qt::Key_Tab;
    else if (letter.isDigit())
        key = Qt::Key(Qt::Key_0 + (letter.unicode() - u'0'));
    else if (letter.isLetter())
        key = Qt::Key(Qt::Key_A + (letter.unicode() - u'a'));
    QTest::sendKeyEvent(QTest::Press, widget, key, QString(letter), Qt::NoModifier);
}

} // namespace

// The key relay against a registry of the test's own on a private session
// bus (dbus-run-session), whose answers come when the test says, and with
// every key's time up when the test says.
class TestKeyRelay : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeRegistry> registry;
    int registries = 0; // made so far, each on a connection of its own
    std::unique_ptr<KeyRelay> relay;
    QList<std::function<void()>> deadlines; // each key's, in the order the keys came
    KeyTarget target;

    // A relay on its own connection, once the registry has said whether
    // anyone listens.
    void startRelay(const QDBusConnection& bus) {
        relay = std::make_unique<KeyRelay>(
            bus, [this](std::function<void()> expire) { deadlines << std::move(expire); });
        QSignalSpy checked(relay.get(), &KeyRelay::listenersChecked);
        QVERIFY(checked.wait());
    }

    // `letters` pressed, each told to the registry.
    void pressAll(const QString& letters) {
        const qsizetype before = registry->keys().size();
        for (QChar letter : letters)
            pressLetter(&target, letter);
        QTRY_COMPARE(registry->keys().size(), before + letters.size());
    }

    // What the program has been given once the relay has had `unanswered`
    // keys waiting and handed on the rest.
    QString typedWith(int unanswered) {
        [&] { QTRY_COMPARE(relay->unanswered(), unanswered); }();
        QCoreApplication::sendPostedEvents();
        return target.typed;
    }

    void startRegistry() {
        registry = std::make_unique<FakeRegistry>(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("registry %1").arg(++registries)));
        QVERIFY2(registry->ready(), "no private session bus: run under dbus-run-session");
    }

    // The registry ends: its connection closes, and the bus fails each
    // call to it, waiting or to come.
    void stopRegistry() {
        registry.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("registry %1").arg(registries));
    }

private slots:
    void initTestCase() { startRegistry(); }

    void init() {
        if (!registry)
            startRegistry();
        registry->setListening(true);
        startRelay(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "relay"));
    }

    void cleanup() {
        relay.reset();
        if (registry) {
            registry->hang(false);
            registry->forget();
        }
        deadlines.clear();
        target.typed.clear();
        target.spontaneous = 0;
    }

    // Each answer belongs to its own key, whatever order the answers come
    // in and whichever come late: the keys reach the program in the order
    // they came, each once the ones before it have, and only a key that its
    // own answer says the screen reader took is dropped.
    void eachAnswerDecidesItsOwnKey_data() {
        QTest::addColumn<QString>("keys");
        // "2 no": key 2's answer, not taken; "yes": taken; "error": the
        // registry failed; "late": the key's time is up.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("typed"); // what the program has after each step
        QTest::newRow("answers in order")
            << "abc" << QStringList{"0 no", "1 no", "2 no"} << QStringList{"a", "ab", "abc"};
        QTest::newRow("answers backwards: every key waits for the first")
            << "abc" << QStringList{"2 no", "1 no", "0 no"} << QStringList{"", "", "abc"};
        QTest::newRow("a key taken is dropped, alone")
            << "abc" << QStringList{"1 yes", "0 no", "2 no"} << QStringList{"", "a", "ac"};
        QTest::newRow("a key the registry failed on goes on, alone")
            << "ab" << QStringList{"0 error", "1 yes"} << QStringList{"a", "a"};
        // A key out of time takes the registry for hung: no key waits any
        // more, and no late answer changes what went on.
        QTest::newRow("a key out of time goes on, the keys after it too; its late 'taken' "
                      "drops nothing")
            << "abc" << QStringList{"0 late", "0 yes", "1 no", "2 no"}
            << QStringList{"abc", "abc", "abc", "abc"};
        QTest::newRow("a key out of time goes on behind the ones before it")
            << "abc" << QStringList{"1 late", "1 yes", "0 no", "2 yes"}
            << QStringList{"abc", "abc", "abc", "abc"};
    }
    void eachAnswerDecidesItsOwnKey() {
        QFETCH(QString, keys);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, typed);
        pressAll(keys);
        QCOMPARE(target.typed, QString());
        QList<bool> settled(keys.size(), false);
        int unanswered = static_cast<int>(keys.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QStringList step = steps[i].split(u' ');
            const int key = step[0].toInt();
            if (step[1] == "late") {
                deadlines[key]();
                settled.fill(true); // no key waits for a hung registry
                unanswered = 0;
            } else {
                registry->answer(key, step[1]);
            }
            if (!settled[key]) {
                settled[key] = true;
                --unanswered;
            }
            QCOMPARE(typedWith(unanswered), typed[i]);
        }
        // One more key, answered, once the registry has answered again:
        // every answer before it has been read.
        QTRY_VERIFY(!relay->registryHung());
        pressAll("z");
        registry->answer(static_cast<int>(keys.size()), "no");
        QTRY_COMPARE(target.typed, typed.last() + "z");
        QCOMPARE(target.spontaneous, 0); // handed on by the program: no relay takes them again
    }

    // Whatever becomes of the registry or its listeners while a key waits
    // for its answer, the keys reach the program in the order they came: a
    // purchase typed as "6, Tab x11, Space, 1, 5", its Space waiting when
    // the change comes, and the 1 and the 5 pressed the moment the relay
    // sees it.
    void keysKeepTheirOrderWhateverBecomesOfTheRegistry_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("the screen reader stops listening") << "listener stops";
        QTest::newRow("the registry ends") << "registry stops";
        QTest::newRow("the registry hangs") << "registry hangs";
    }
    void keysKeepTheirOrderWhateverBecomesOfTheRegistry() {
        QFETCH(QString, change);
        const QString keys = "6" + QString(11, u'\t') + " 15";
        const qsizetype space = keys.indexOf(u' ');
        pressAll(keys.left(space + 1));
        for (int key = 0; key < space; ++key)
            registry->answer(key, "no");
        QCOMPARE(typedWith(1), keys.left(space));
        const auto pressTheRest = [&] {
            for (QChar key : keys.mid(space + 1))
                pressLetter(&target, key);
        };
        bool seen = false; // the relay has seen the listener go
        if (change == "listener stops") {
            connect(relay.get(), &KeyRelay::listenersChecked, this, [&](bool listening) {
                if (!listening && !std::exchange(seen, true))
                    pressTheRest();
            });
            registry->setListening(false);
        } else if (change == "registry stops") {
            stopRegistry();
            pressTheRest();
        } else {
            registry->hang(true);
            deadlines[space]();
            pressTheRest();
        }
        QTRY_COMPARE(target.typed, keys);
        QCOMPARE(target.spontaneous, 0); // none overtook the ones before it
    }

    // A registry that leaves a key unanswered for its whole time delays that
    // key alone: the keys after it go on untold, at once, until the registry
    // answers again; then they wait for their answers again.
    void aHungRegistryDelaysOneKeyAtMost() {
        registry->hang(true);
        pressAll("a");
        QCOMPARE(typedWith(1), "");
        deadlines[0]();
        QCOMPARE(typedWith(0), "a");
        QVERIFY(relay->registryHung());
        pressLetter(&target, u'b');
        pressLetter(&target, u'c');
        QCOMPARE(target.typed, "abc");
        QCOMPARE(registry->keys().size(), 1);
        QCOMPARE(deadlines.size(), 1);

        registry->hang(false); // answers the question kept meanwhile
        QTRY_VERIFY(!relay->registryHung());
        pressAll("d");
        QCOMPARE(typedWith(1), "abc");
        registry->answer(1, "no");
        QCOMPARE(typedWith(0), "abcd");
    }

    // A key pressed once the accessibility bus is gone goes on behind the
    // keys told before it. The bus is a daemon of the test's own, ended
    // mid-key.
    void aKeyAfterTheBusIsGoneWaitsForTheOnesBefore() {
        QProcess daemon;
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(daemon.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(address.startsWith("unix:"));
        FakeRegistry own(QDBusConnection::connectToBus(address, "own registry"));
        QVERIFY(own.ready());
        own.setListening(true);
        relay.reset();
        startRelay(QDBusConnection::connectToBus(address, "own relay"));
        QVERIFY(relay->relaying());
        pressLetter(&target, u'a');
        QTRY_COMPARE(own.keys().size(), 1);

        daemon.kill();
        QVERIFY(daemon.waitForFinished(10000));
        const QDBusConnection gone(QStringLiteral("own relay"));
        for (int waited = 0; gone.isConnected() && waited < 10000; waited += 10)
            QThread::msleep(10); // no event handled meanwhile: the a still waits
        QVERIFY(!gone.isConnected());
        pressLetter(&target, u'b');
        QCOMPARE(target.typed, ""); // not ahead of the a
        deadlines[0]();             // whether or not the a's call has failed by now
        QTRY_COMPARE(target.typed, "ab");
        QCOMPARE(target.spontaneous, 0);
        relay.reset();
        QDBusConnection::disconnectFromBus("own relay");
        QDBusConnection::disconnectFromBus("own registry");
    }

    // The registry is told what the toolkit's relay tells it, in its D-Bus type.
    void tellsTheRegistryWhatTheToolkitDoes() {
        QTest::sendKeyEvent(QTest::Press, &target, Qt::Key_Tab, QString(u'\t'), Qt::ShiftModifier);
        QTRY_COMPARE(registry->keys().size(), 2); // Shift, then Tab
        const QDBusMessage call = registry->keys().constLast();
        QCOMPARE(call.path(), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"));
        QCOMPARE(call.interface(), QStringLiteral("org.a11y.atspi.DeviceEventController"));
        QCOMPARE(call.member(), QStringLiteral("NotifyListenersSync"));
        QCOMPARE(call.signature(), QStringLiteral("(uiiiisb)"));
        DeviceEvent told;
        call.arguments().constFirst().value<QDBusArgument>() >> told;
        QCOMPARE(told.text, QStringLiteral("Tab"));
        QCOMPARE(told.modifiers, 1); // Shift
        QCOMPARE(told.type, unsigned(DeviceEvent::Press));
        QVERIFY(told.isText);
    }

    // A key is named as the toolkit names it: its own names for the keys of
    // its table, on the keypad or off it, the text typed for any other.
    void keysAreNamedAsTheToolkitNamesThem_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<quint32>("native"); // the window system's modifiers
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("modifiers"); // AT-SPI's bits
        const Qt::KeyboardModifiers none = Qt::NoModifier, keypad = Qt::KeypadModifier;
        const int press = QEvent::KeyPress;
        QTest::newRow("Tab") << press << int(Qt::Key_Tab) << none << 0u << "\t"
                             << "Tab" << 0;
        QTest::newRow("Shift+Tab")
            << press << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << ""
            << "Backtab" << 1;
        QTest::newRow("Left") << press << int(Qt::Key_Left) << none << 0u << ""
                              << "Left" << 0;
        QTest::newRow("keypad Left") << press << int(Qt::Key_Left) << keypad << 0u << ""
                                     << "KP_Left" << 0;
        QTest::newRow("keypad Up") << press << int(Qt::Key_Up) << keypad << 0u << ""
                                   << "KP_Up" << 0;
        QTest::newRow("Page Down") << press << int(Qt::Key_PageDown) << none << 0u << ""
                                   << "Page_Down" << 0;
        QTest::newRow("keypad Page Down, named as Qt 6.4 names it")
            << press << int(Qt::Key_PageDown) << keypad << 0u << ""
            << "KP_Page_Up" << 0;
        QTest::newRow("keypad Home") << press << int(Qt::Key_Home) << keypad << 0u << ""
                                     << "KP_Home" << 0;
        QTest::newRow("keypad 5") << press << int(Qt::Key_Clear) << keypad << 0u << ""
                                  << "KP_Begin" << 0;
        QTest::newRow("Clear off the keypad") << press << int(Qt::Key_Clear) << none << 0u << ""
                                              << "" << 0;
        QTest::newRow("keypad Enter") << press << int(Qt::Key_Enter) << keypad << 0u << "\r"
                                      << "Return" << 0;
        QTest::newRow("keypad Insert") << press << int(Qt::Key_Insert) << keypad << 0u << ""
                                       << "Insert" << 0;
        QTest::newRow("keypad Delete") << press << int(Qt::Key_Delete) << keypad << 0u << ""
                                       << "Delete" << 0;
        QTest::newRow("Backspace") << press << int(Qt::Key_Backspace) << none << 0u << "\b"
                                   << "BackSpace" << 0;
        QTest::newRow("Escape") << press << int(Qt::Key_Escape) << none << 0u << "\x1b"
                                << "Escape" << 0;
        QTest::newRow("space") << press << int(Qt::Key_Space) << none << 0u << " "
                               << "space" << 0;
        QTest::newRow("Num Lock") << press << int(Qt::Key_NumLock) << none << 0u << ""
                                  << "Num_Lock" << 0;
        QTest::newRow("Caps Lock") << press << int(Qt::Key_CapsLock) << none << 0u << ""
                                   << "Caps_Lock" << 0;
        QTest::newRow("Control alone") << press << int(Qt::Key_Control)
                                       << Qt::KeyboardModifiers(Qt::ControlModifier) << 0u << ""
                                       << "Control_L" << 0;
        QTest::newRow("Shift alone")
            << press << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << ""
            << "" << 0;
        QTest::newRow("Control+A")
            << press << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0u << "\x01"
            << "\x01" << 4;
        QTest::newRow("Alt+Meta+x")
            << press << int(Qt::Key_X) << (Qt::AltModifier | Qt::MetaModifier) << 0u << "x"
            << "x" << (8 | 16);
        QTest::newRow("A under Caps Lock") << press << int(Qt::Key_A) << none << 2u << "A"
                                           << "A" << 2;
        QTest::newRow("release of 6")
            << int(QEvent::KeyRelease) << int(Qt::Key_6) << none << 0u << "6"
            << "6" << 0;
    }
    void keysAreNamedAsTheToolkitNamesThem() {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(quint32, native);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, modifiers);
        const QKeyEvent event(QEvent::Type(type), key, held, 23, 0xff09, native, text);
        const DeviceEvent told = DeviceEvent::of(event);
        QCOMPARE(told.type,
                 unsigned(type == QEvent::KeyPress ? DeviceEvent::Press : DeviceEvent::Release));
        QCOMPARE(told.text, name);
        QCOMPARE(told.isText, !name.isEmpty());
        QCOMPARE(told.modifiers, modifiers);
        QCOMPARE(told.id, 0xff09);
        QCOMPARE(told.hardwareCode, 23);
    }

    // With no one listening the keys go straight on, as the toolkit's do;
    // once a screen reader listens they go by the registry, and when it
    // stops, the keys still waiting go on.
    void relaysOnlyWhileAScreenReaderListens() {
        QSignalSpy checked(relay.get(), &KeyRelay::listenersChecked);
        registry->setListening(false);
        QVERIFY(checked.wait());
        QCOMPARE(checked.takeFirst(), QVariantList{false});
        pressLetter(&target, u'a');
        QCOMPARE(target.typed, "a");
        QCOMPARE(target.spontaneous, 1);

        registry->setListening(true);
        QVERIFY(checked.wait());
        QCOMPARE(checked.takeFirst(), QVariantList{true});
        pressAll("b");
        QCOMPARE(typedWith(1), "a");

        registry->setListening(false);
        QVERIFY(checked.wait());
        QCOMPARE(typedWith(0), "ab");
        QCOMPARE(registry->keys().size(), 1);
    }

    // The toolkit's relay puts itself in front of the application's other
    // filters whenever the registry's listeners change; this one goes in
    // front of it again.
    void staysInFrontOfTheToolkitsRelay() {
        Grabber toolkit;
        qApp->installEventFilter(&toolkit);
        QSignalSpy checked(relay.get(), &KeyRelay::listenersChecked);
        registry->setListening(true); // one more listener
        QVERIFY(checked.wait());
        pressAll("a");
        QCOMPARE(toolkit.taken, 0);
        registry->answer(0, "no");
        QCOMPARE(typedWith(0), "a");
        qApp->removeEventFilter(&toolkit);
    }

    // A key for a widget that is gone by its answer goes nowhere.
    void aKeyForAWidgetGoneGoesNowhere() {
        auto gone = std::make_unique<KeyTarget>();
        pressLetter(gone.get(), u'a');
        pressLetter(&target, u'b');
        QTRY_COMPARE(registry->keys().size(), 2);
        gone.reset();
        registry->answer(0, "no");
        registry->answer(1, "no");
        QCOMPARE(typedWith(0), "b");
    }

    // Without an accessibility bus the relay does nothing.
    void withoutABusKeysGoStraightOn() {
        relay.reset();
        startRelay(QDBusConnection(QStringLiteral("no such bus")));
        QVERIFY(!relay->relaying());
        pressLetter(&target, u'a');
        QCOMPARE(target.typed, "a");
        QCOMPARE(target.spontaneous, 1);
    }
};

QTEST_MAIN(TestKeyRelay)
#include "tst_keyrelay.moc"
