// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/chrome/titleframe.h"
#include "panel/widgets/fontconfiguration.h"
#include "panelfixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

// The program's own font configuration is taken where the panel's faces
// draw every amount and the desktop's font comes out as the system's
// configuration has it for the user's language, under a platform theme of
// the toolkit's own, and nowhere else; where it is taken, the window, its
// Wayland frame and the desktop's font look exactly as under the system's.
//
// The machine each case needs is made or named by it: the environment is
// the neutral one the suite gives every test, plus the row's variables; a
// platform theme plugin is the tests' own (themeplugin.cpp, in
// VM_TEST_PLUGINS); the faces for Korean and Japanese are those of the
// packages the project installs and, for Japanese, whatever else the
// machine has, which decides.
//
// A process reads its font configuration once, so each picture is drawn by
// a child run of this test (`--draw FILE`), with or without the program's
// configuration (VM_PANEL_FONTS=1 or 0).
class TestFontConfiguration : public QObject {
    Q_OBJECT

public:
    // Whether the program's configuration must be taken: yes, no, or where
    // this machine's faces let it draw the same (either way the pictures
    // must match).
    enum Taken { Yes, No, WhereTheSame };
    Q_ENUM(Taken)

private:
    struct Drawing {
        bool own = false;       // the program's configuration was in use
        qsizetype families = 0; // that the toolkit lists
        QList<QImage> pictures;
    };

    static Drawing draw(const QStringList& environment, bool own, const QString& file) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : environment) {
            const qsizetype equals = setting.indexOf(u'=');
            env.insert(setting.left(equals), setting.mid(equals + 1));
        }
        env.insert(QStringLiteral("VM_PANEL_FONTS"),
                   own ? QStringLiteral("1") : QStringLiteral("0"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--draw"), file});
        Drawing drawing;
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            qWarning("the drawing run failed: %s", child.readAllStandardOutput().constData());
            return drawing;
        }
        const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split(' ');
        drawing.own = said.value(0) == "own";
        drawing.families = said.value(1).toLongLong();
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) {
            QDataStream stream(&in);
            stream >> drawing.pictures;
        }
        return drawing;
    }

    QTemporaryDir ownRules; // a user's fontconfig folder with rules of their own

private slots:
    void initTestCase() {
        QVERIFY(ownRules.isValid());
        QVERIFY(QDir(ownRules.path()).mkpath(QStringLiteral("fontconfig")));
        QFile rules(ownRules.filePath(QStringLiteral("fontconfig/fonts.conf")));
        QVERIFY(rules.open(QIODevice::WriteOnly));
        rules.write("<?xml version=\"1.0\"?>\n<fontconfig><match target=\"font\">"
                    "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
                    "</match></fontconfig>\n");
    }

    void ownConfigurationOnlyWhereItDrawsTheSame_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<Taken>("taken");
        const QString plugins = QStringLiteral("QT_PLUGIN_PATH=" VM_TEST_PLUGINS);
        QTest::newRow("en_US") << QStringList{"LC_ALL=en_US.UTF-8"} << Yes;
        QTest::newRow("en_US at density 2")
            << QStringList{"LC_ALL=en_US.UTF-8", "QT_SCALE_FACTOR=2"} << Yes;
        QTest::newRow("de_DE, the euro sign") << QStringList{"LC_ALL=de_DE.UTF-8"} << Yes;
        QTest::newRow("C") << QStringList{"LC_ALL=C.UTF-8"} << Yes;
        // The system's rules give a Japanese desktop font the face for
        // Japanese that the machine has (Droid Sans Fallback, where
        // Ghostscript brought it), else Noto Sans.
        QTest::newRow("money from LC_MONETARY, Japanese otherwise")
            << QStringList{"LC_ALL=", "LANG=ja_JP.UTF-8", "LC_MONETARY=de_DE.UTF-8"}
            << WhereTheSame;
        // For Korean they give it Lexi Gulim, which the panel's faces do
        // not include.
        QTest::newRow("money from LC_MONETARY, Korean otherwise")
            << QStringList{"LC_ALL=", "LANG=ko_KR.UTF-8", "LC_MONETARY=en_US.UTF-8"} << No;
        QTest::newRow("ar_EG, Arabic digits") << QStringList{"LC_ALL=ar_EG.UTF-8"} << No;
        QTest::newRow("hi_IN, the rupee sign") << QStringList{"LC_ALL=hi_IN.UTF-8"} << No;
        QTest::newRow("ja_JP, the full-width yen sign") << QStringList{"LC_ALL=ja_JP.UTF-8"} << No;
        QTest::newRow("the user's FONTCONFIG_FILE")
            << QStringList{"LC_ALL=en_US.UTF-8", "FONTCONFIG_FILE=/etc/fonts/fonts.conf"} << No;
        QTest::newRow("the user's FONTCONFIG_PATH")
            << QStringList{"LC_ALL=en_US.UTF-8", "FONTCONFIG_PATH=/etc/fonts"} << No;
        QTest::newRow("the user's own rules")
            << QStringList{"LC_ALL=en_US.UTF-8", "XDG_CONFIG_HOME=" + ownRules.path()} << No;
        // The platform theme decides, as the toolkit loads it: a plugin's
        // theme names the desktop's font from its settings.
        QTest::newRow("a theme plugin, named")
            << QStringList{"LC_ALL=en_US.UTF-8", plugins, "QT_QPA_PLATFORMTHEME=vm-test-theme"}
            << No;
        QTest::newRow("a theme plugin installed, not named")
            << QStringList{"LC_ALL=en_US.UTF-8", plugins} << Yes;
        QTest::newRow("a theme named, not installed")
            << QStringList{"LC_ALL=en_US.UTF-8", plugins, "QT_QPA_PLATFORMTHEME=vm-no-theme"}
            << Yes;
        // Off the screen the toolkit's theme is the off-screen platform's,
        // whatever desktop the session says it is.
        QTest::newRow("a KDE session's variables, off the screen")
            << QStringList{"LC_ALL=en_US.UTF-8", "XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5",
                           "KDE_FULL_SESSION=true", plugins}
            << Yes;
    }
    void ownConfigurationOnlyWhereItDrawsTheSame() {
        QFETCH(QStringList, environment);
        QFETCH(Taken, taken);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Drawing system = draw(environment, false, dir.filePath(QStringLiteral("system")));
        const Drawing chosen = draw(environment, true, dir.filePath(QStringLiteral("chosen")));
        QVERIFY(!system.own);
        if (taken != WhereTheSame)
            QCOMPARE(chosen.own, taken == Yes);
        const bool own = chosen.own;
        // Taken with the controls, after the first frame, the configuration
        // is still the one the toolkit lists its fonts from.
        QVERIFY(system.families > 0);
        if (own)
            QVERIFY2(chosen.families < system.families,
                     qPrintable(QString::number(chosen.families)));
        else
            QCOMPARE(chosen.families, system.families);
        QCOMPARE(chosen.pictures.size(), system.pictures.size());
        QVERIFY(!system.pictures.isEmpty());
        for (qsizetype i = 0; i < system.pictures.size(); ++i) {
            const QImage& a = system.pictures[i];
            const QImage& b = chosen.pictures[i];
            QCOMPARE(b.size(), a.size());
            QVERIFY2(a == b, qPrintable(QStringLiteral("picture %1 differs").arg(i)));
        }
    }
};

namespace {

// The child run: the configuration chosen as the program chooses it, by
// its first window just before the controls are made; then the window at
// start, with a credit on the display, with change in the box and sold out;
// the window in its Wayland frame; a label in the desktop's font, as
// tooltips and the change box's menu show it.
int drawPictures(int argc, char* argv[], const char* file) {
    const bool wanted = qgetenv("VM_PANEL_FONTS") == "1";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool own = false;
    {
        MachineWindow first(nullptr, [&] { own = wanted && usePanelFontConfiguration(); });
        first.show();
        if (!QTest::qWaitFor([&] { return first.isComplete(); }))
            return 1;
    }
    QList<QImage> pictures;
    auto picture = [&](QWidget& widget) { pictures << widget.grab().toImage(); };
    {
        PanelFixture panel;
        if (!panel.complete)
            return 1;
        picture(panel.form);
        panel.insert(QStringLiteral("2d 50c 20c"));
        panel.tick("timerDisplay");
        picture(panel.form);
        QTest::mouseClick(panel.control("cmdMoneyBack"), Qt::LeftButton);
        panel.tick("timerDisplay");
        picture(panel.form);
    }
    {
        auto* window = new MachineWindow;
        TitleFrame frame(window);
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame))
            return 1;
        picture(frame);
    }
    QLabel desktop(QStringLiteral("Drag a coin onto the slot: $1,234.50"));
    desktop.adjustSize();
    picture(desktop);

    QFile out(QString::fromLocal8Bit(file));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    QDataStream stream(&out);
    stream << pictures;
    std::printf("%s %lld\n", own ? "own" : "system",
                static_cast<long long>(QFontDatabase::families().size()));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--draw") == 0)
        return drawPictures(1, argv, argv[2]);
    QCoreApplication app(argc, argv);
    TestFontConfiguration test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontconfiguration.moc"
