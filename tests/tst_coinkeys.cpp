// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/coinkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cstdint>

// The coin keys given keys as a window system sends them, written as words:
// "P" a press of 6, "R" its release, "r" after it flagged as a repeat, then
// "@stamp" the event's time and ":seen" when it reaches the program, in ms.
class TestCoinKeys : public QObject {
    Q_OBJECT

    std::int64_t now = 0;

    // The coins inserted for `keys`, sent to a text box in a window, which
    // hands back the releases to its window as a focused widget does.
    int coinsFor(const QString& keys) {
        QWidget window;
        auto* box = new QLineEdit(&window);
        box->setReadOnly(true);
        int coins = 0;
        new CoinKeys(
            &window, [&coins](DropSource) { ++coins; }, [this] { return now; });
        for (const QString& word : keys.split(u' ', Qt::SkipEmptyParts)) {
            const int at = word.indexOf(u'@');
            const int colon = word.indexOf(u':');
            const auto type = word.startsWith(u'P') ? QEvent::KeyPress : QEvent::KeyRelease;
            QKeyEvent key(type, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"),
                          word.mid(1, at - 1) == u"r");
            key.setTimestamp(word.mid(at + 1, colon - at - 1).toULongLong());
            now = word.mid(colon + 1).toLongLong();
            QApplication::sendEvent(box, &key);
        }
        return coins;
    }

private slots:
    void eachStrokeIsOneCoinAndAHeldKeyOne_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("coins");
        // Under X11 a release with the next press queued in the same
        // millisecond is flagged as a repeat, and so is that press.
        QTest::newRow("typed within one millisecond")
            << "P@10:10 Rr@10:10 Pr@10:10 Rr@10:10 Pr@10:10 R@11:11" << 3;
        QTest::newRow("typed 1 ms apart") << "P@10:10 R@11:11 P@11:11 R@12:12" << 2;
        // A held key: X11 stamps each repeat with its own time.
        QTest::newRow("held, X11")
            << "P@10:10 Rr@670:670 Pr@670:670 Rr@710:710 Pr@710:710 R@730:730" << 1;
        // The toolkit reads a repeat's release before its press is queued.
        QTest::newRow("held, X11, a repeat not flagged")
            << "P@10:10 R@670:670 P@670:670 Rr@710:710 Pr@710:710 R@730:730" << 1;
        // The Wayland client's toolkit stamps its repeats with the press's time.
        QTest::newRow("held, Wayland")
            << "P@10:10 Rr@10:670 Pr@10:670 Rr@10:710 Pr@10:710 R@10:730" << 1;
        QTest::newRow("held, presses alone") << "P@10:10 Pr@670:670 Pr@710:710 R@730:730" << 1;
        // Its first repeat taken as a stroke when the program was busy.
        QTest::newRow("held, given late") << "P@10:10 Rr@670:680 Pr@670:680 R@700:700" << 1;
        // Typed fast, each stroke in one millisecond, and taken in late, one
        // after another, by a busy program.
        QTest::newRow("typed fast, taken in late")
            << "P@10:10 R@10:200 P@10:200 R@10:400 P@10:400 R@11:600" << 3;
        // Its release went to another window: the next press is a stroke.
        QTest::newRow("release lost") << "P@10:10 P@900:900 R@950:950" << 2;
        QTest::newRow("held, then typed")
            << "P@10:10 Rr@670:670 Pr@670:670 R@700:700 P@705:705 R@706:706" << 2;
        // Keys a program makes, given no time, held a while and typed again.
        QTest::newRow("given no time") << "P@0:10 R@0:200 P@0:200 R@0:201" << 2;
        // The window system's clock wrapped between the press and the repeat.
        QTest::newRow("clock wrapped") << "P@4294967290:10 Rr@370:670 Pr@370:670 R@400:700" << 1;
    }
    void eachStrokeIsOneCoinAndAHeldKeyOne() {
        QFETCH(QString, keys);
        QFETCH(int, coins);
        QCOMPARE(coinsFor(keys), coins);
    }

    // 200 strokes with no gap, every second one with the next press queued
    // as its release is read.
    void twoHundredStrokesWithNoGapAreTwoHundredCoins() {
        QString keys;
        for (int i = 0; i < 200; ++i)
            keys += i % 2 ? QStringLiteral("P@%1:%1 R@%1:%1 ").arg(i / 4)
                          : QStringLiteral("Pr@%1:%1 Rr@%1:%1 ").arg(i / 4);
        keys.replace(0, 2, u'P'); // the first press has no release before it
        QCOMPARE(coinsFor(keys), 200);
    }
};

QTEST_MAIN(TestCoinKeys)
#include "tst_coinkeys.moc"
