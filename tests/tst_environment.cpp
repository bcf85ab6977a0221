// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"
#include "panel/chrome/titleframe.h"
#include "panel/window/machinewindow.h"

#include <QLocale>
#include <QTest>
#include <QTimer>

// Environment guards, not behaviour: what the program asks of the toolkit
// and the C library, and that they still answer as it assumes. A failure
// here says that the toolkit, the C library or a flag the program sets has
// changed; the behaviour that rests on it is tested elsewhere.
class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (const char* variable : {"LC_ALL", "LC_MONETARY", "LC_NUMERIC", "LANG"})
            qunsetenv(variable);
    }

    // Guards the C library's order: money follows LC_ALL, else LC_MONETARY,
    // else LANG, the first set and not empty; LC_NUMERIC plays no part.
    // moneyLocaleName() copies it (the locales need not be installed: the
    // toolkit has its own data for them).
    void theMoneyLocaleIsNamedInTheCLibrarysOrder_data() {
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("monetary");
        QTest::addColumn<QString>("numeric");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "C";
        QTest::newRow("LANG alone") << ""
                                    << ""
                                    << ""
                                    << "de_DE.UTF-8"
                                    << "de_DE.UTF-8";
        QTest::newRow("LC_MONETARY over LANG") << ""
                                               << "en_US.UTF-8"
                                               << ""
                                               << "de_DE.UTF-8"
                                               << "en_US.UTF-8";
        QTest::newRow("LC_ALL over LC_MONETARY") << "ja_JP.UTF-8"
                                                 << "en_US.UTF-8"
                                                 << ""
                                                 << "de_DE.UTF-8"
                                                 << "ja_JP.UTF-8";
        QTest::newRow("LC_NUMERIC is not money") << ""
                                                 << ""
                                                 << "de_DE.UTF-8"
                                                 << "en_US.UTF-8"
                                                 << "en_US.UTF-8";
        QTest::newRow("LC_NUMERIC alone") << ""
                                          << ""
                                          << "de_DE.UTF-8"
                                          << ""
                                          << "C";
    }
    void theMoneyLocaleIsNamedInTheCLibrarysOrder() {
        QFETCH(QString, all);
        QFETCH(QString, monetary);
        QFETCH(QString, numeric);
        QFETCH(QString, lang);
        QFETCH(QString, name);
        qputenv("LC_ALL", all.toUtf8()); // set empty counts as not set
        qputenv("LC_MONETARY", monetary.toUtf8());
        qputenv("LC_NUMERIC", numeric.toUtf8());
        qputenv("LANG", lang.toUtf8());
        QCOMPARE(moneyLocaleName(), name);
    }

    // Guards the toolkit's timer: the display's 500 ms tick asks for a
    // precise timer, which the default coarse one would let drift by 5 %.
    // And the window's flags: a close box alone, and no frame where the
    // window draws its own.
    void theWindowAsksTheToolkitForWhatItRestsOn() {
        MachineWindow window;
        QCOMPARE(window.findChild<QTimer*>("timerDisplay")->timerType(), Qt::PreciseTimer);
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        const TitleFrame frame(new MachineWindow);
        QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    }
};

QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
