// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/layout.h"
#include "panel/chrome/titleframe.h"
#include "paneltest.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QTest>

namespace {

const QString IDLE = QStringLiteral("Vending Machine - Insert Money");

} // namespace

class TestAccessibility : public PanelTest {
    Q_OBJECT

    QAccessibleInterface* of(const char* name) const {
        return QAccessible::queryAccessibleInterface(panel->control(name));
    }
    QAccessibleInterface* frame() const {
        return QAccessible::queryAccessibleInterface(&panel->form);
    }

    QList<QAccessibleInterface*> tree() const { return treeOf(frame()); }

    // `root` and every node under it, breadth first.
    static QList<QAccessibleInterface*> treeOf(QAccessibleInterface* root) {
        QList<QAccessibleInterface*> nodes{root};
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            for (int c = 0; c < nodes[i]->childCount(); ++c)
                nodes << nodes[i]->child(c);
        }
        return nodes;
    }

    static QString readText(QAccessibleInterface* node) {
        QAccessibleTextInterface* text = node->textInterface();
        return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
    }
    // What a node is called, or for a text with no name, what it says.
    static QString nameOrText(QAccessibleInterface* node) {
        const QString name = node->text(QAccessible::Name);
        return name.isEmpty() && node->textInterface() ? readText(node) : name;
    }

    // Runs `action` of `node`; false when the node does not offer it.
    [[nodiscard]] static bool act(QAccessibleInterface* node, const QString& action) {
        QAccessibleActionInterface* actions = node->actionInterface();
        if (!actions || !actions->actionNames().contains(action)) {
            qWarning() << node->text(QAccessible::Name) << "offers"
                       << (actions ? actions->actionNames() : QStringList());
            return false;
        }
        actions->doAction(action);
        return true;
    }

    // What a press is seen to have done: the state and the panel after it.
    static QString outcome(const PanelFixture& p) {
        const MachineState& s = p.form.state();
        QStringList stock;
        for (std::int16_t cans : s.itemStock)
            stock << QString::number(cans);
        return QStringLiteral("credit %1 stock %2 display %3 change %4 frozen %5 timer %6/%7 "
                              "can %8/%9 marquee %10")
            .arg(s.credit)
            .arg(stock.join(u' '), p.display(), p.change())
            .arg(s.displayFrozen)
            .arg(p.timer("timerDisplay")->isActive())
            .arg(p.timer("timerDisplay")->interval())
            .arg(p.timer("timerCanOut")->isActive())
            .arg(p.control("imgCan")->y())
            .arg(s.marqueeText);
    }

private slots:
    void theWindowIsAFrameNamedByItsTitle() {
        QCOMPARE(frame()->role(), QAccessible::Window);
        QCOMPARE(frame()->text(QAccessible::Name), "Vending Machine - Orvanel");
    }

    // Lines, rectangles and the picture kept off the window would be
    // unnamed or misleading nodes to a screen reader.
    void decorationIsNotInTheTree_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Line1", "Line2", "Shape1", "Shape2", "slot", "imgIcon"})
            QTest::newRow(name) << name;
    }
    void decorationIsNotInTheTree() {
        QFETCH(QString, name);
        const Control* control = findControl(name.toStdString());
        QVERIFY(control);
        for (QAccessibleInterface* node : tree())
            QVERIFY2(node->object()->objectName() != name,
                     qPrintable(node->text(QAccessible::Name)));
        const QPoint middle = panel->form.mapToGlobal(pixelRect(*control).center());
        QAccessibleInterface* hit = frame()->childAt(middle.x(), middle.y());
        QVERIFY(!hit || hit->object()->objectName() != name);
    }

    // Where the program draws its own title bar, that window is the frame,
    // with the title bar and the panel in it, and still nothing is unnamed.
    void insideItsOwnTitleFrameEveryNodeIsNamed() {
        auto* form = new MachineWindow;
        TitleFrame window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(form->isComplete()); // names come once the first frame is up
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(root->role(), QAccessible::Window);
        QCOMPARE(root->text(QAccessible::Name), "Vending Machine - Orvanel");
        QStringList seen;
        for (QAccessibleInterface* node : treeOf(root)) {
            QVERIFY2(!nameOrText(node).isEmpty(), qPrintable(node->object()->objectName()));
            seen << QStringLiteral("%1 %2").arg(node->role()).arg(node->text(QAccessible::Name));
        }
        QVERIFY2(seen.contains(
                     QStringLiteral("%1 Vending Machine - Orvanel").arg(QAccessible::TitleBar)),
                 qPrintable(seen.join(u'|')));
        QVERIFY(
            seen.contains(QStringLiteral("%1 Vending Machine - Orvanel").arg(QAccessible::Pane)));
        QVERIFY(seen.contains(QStringLiteral("%1 Close").arg(QAccessible::Button)));
        QVERIFY(seen.contains(QStringLiteral("%1 Display").arg(QAccessible::StatusBar)));
        QCOMPARE(seen.size(), 25 + 3); // the frame, its title bar and close button, the panel's 25
    }

    void everyNodeIsNamedOnTheWindowAndInItsPlace() {
        const QList<QAccessibleInterface*> nodes = tree();
        QCOMPARE(nodes.size(), 25); // the window, 23 controls and what the display says
        for (QAccessibleInterface* node : nodes) {
            const QString name = nameOrText(node);
            QVERIFY2(!name.isEmpty(), qPrintable(node->object()->objectName()));
            QVERIFY2(node->rect().intersects(frame()->rect()), qPrintable(name));
        }
        for (int i = 0; i < frame()->childCount(); ++i) {
            QCOMPARE(frame()->indexOfChild(frame()->child(i)), i);
            QCOMPARE(frame()->child(i)->parent()->object(), &panel->form);
        }
        QStringList order;
        for (int i = 0; i < frame()->childCount(); ++i)
            order << frame()->child(i)->object()->objectName();
        QCOMPARE(order.first(), "lblDisplay");
        QVERIFY(order.indexOf("img5c") < order.indexOf("cmdOrder(0)"));
        QVERIFY(order.indexOf("cmdOrder(9)") < order.indexOf("cmdMoneyBack"));
        QCOMPARE(order.indexOf("txtChange"), order.indexOf("Label1") + 1);
    }

    void controlsHaveTheRolesAScreenReaderExpects_data() {
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("img5c") << QAccessible::Button;
        QTest::newRow("img2d") << QAccessible::Button;
        QTest::newRow("cmdOrder(0)") << QAccessible::Button;
        QTest::newRow("cmdMoneyBack") << QAccessible::Button;
        QTest::newRow("txtChange") << QAccessible::EditableText;
        QTest::newRow("lblDisplay") << QAccessible::StatusBar;
        QTest::newRow("Label1") << QAccessible::StaticText;
        QTest::newRow("Image1") << QAccessible::Graphic;
        QTest::newRow("imgCan") << QAccessible::Graphic;
        QTest::newRow("imgSlot") << QAccessible::Graphic;
    }
    void controlsHaveTheRolesAScreenReaderExpects() {
        QFETCH(QAccessible::Role, role);
        QCOMPARE(of(QTest::currentDataTag())->role(), role);
    }

    // The Insert action is a completed drag onto the slot: the same credit,
    // the display told at its next tick, as after a drag in a twin window.
    void aCoinsInsertActionPaysAsADropOnTheSlot_data() {
        QTest::addColumn<QStringList>("coins");
        QTest::newRow("5 cent") << QStringList{"5c"};
        QTest::newRow("2 dollar") << QStringList{"2d"};
        QTest::newRow("20c 50c 10c 1d") << QStringList{"20c", "50c", "10c", "1d"};
        QTest::newRow("ten 10c") << QStringList(10, "10c");
    }
    void aCoinsInsertActionPaysAsADropOnTheSlot() {
        QFETCH(QStringList, coins);
        PanelFixture dragged;
        for (const QString& coin : coins) {
            QVERIFY(act(of(qPrintable(panel->picture(coin)->objectName())), "Insert"));
            dragged.insert(coin);
        }
        QVERIFY(panel->form.state().credit == dragged.form.state().credit);
        QCOMPARE(panel->form.state().marqueeText, dragged.form.state().marqueeText);
        QCOMPARE(panel->display(), "Vending Machin");
        QCOMPARE(panel->timer("timerDisplay")->isActive(), true);
        panel->tick("timerDisplay");
        dragged.tick("timerDisplay");
        QCOMPARE(panel->display(), dragged.display());
    }

    // A selection's Press action does what a click does, whatever the credit
    // and the stock: compared with a real mouse click in a twin window.
    void aSelectionsPressActionBuysAsAClick_data() {
        QTest::addColumn<QStringList>("coins");
        QTest::addColumn<int>("selection");
        QTest::addColumn<bool>("soldOut");
        QTest::newRow("no credit") << QStringList{} << 9 << false;
        QTest::newRow("too little") << QStringList{"1d"} << 0 << false;
        QTest::newRow("exactly the price") << QStringList{"2d"} << 1 << false;
        QTest::newRow("with change") << QStringList{"2d", "50c"} << 0 << false;
        QTest::newRow("sold out") << QStringList{"2d"} << 3 << true;
    }
    void aSelectionsPressActionBuysAsAClick() {
        QFETCH(QStringList, coins);
        QFETCH(int, selection);
        QFETCH(bool, soldOut);
        PanelFixture clicked;
        const QByteArray name = QStringLiteral("cmdOrder(%1)").arg(selection).toUtf8();
        if (soldOut) {
            for (PanelFixture* p : {panel.get(), &clicked}) {
                for (int i = 0; i < 10; ++i) {
                    p->insert("2d 50c");
                    QTest::mouseClick(p->control(name), Qt::LeftButton);
                }
            }
        }
        for (const QString& coin : coins) {
            panel->insert(coin);
            clicked.insert(coin);
        }
        QVERIFY(act(of(name), QAccessibleActionInterface::pressAction()));
        QTest::mouseClick(clicked.control(name), Qt::LeftButton);
        QCOMPARE(outcome(*panel), outcome(clicked));
        panel->tick("timerDisplay");
        clicked.tick("timerDisplay");
        QCOMPARE(outcome(*panel), outcome(clicked));
    }

    // The press action leaves the keyboard alone: the selections still take
    // no key, and they keep taking the focus.
    void selectionsStillIgnoreKeysAndTakeTheFocus() {
        panel->insert("2d");
        QWidget* selection = panel->control("cmdOrder(1)");
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(selection, key);
        QCOMPARE(panel->form.state().itemStock[1], 10);
        QVERIFY(of("cmdOrder(1)")->state().focusable);
        QVERIFY(of("cmdOrder(1)")
                    ->actionInterface()
                    ->actionNames()
                    .contains(QAccessibleActionInterface::setFocusAction()));
    }

    void moneyBacksPressActionRefunds() {
        panel->insert("1d 20c");
        QVERIFY(act(of("cmdMoneyBack"), QAccessibleActionInterface::pressAction()));
        QTRY_COMPARE(panel->change(), "$1.20"); // the button's own click comes a moment later
        QCOMPARE(readText(of("txtChange")), "$1.20");
    }

    // The display is a status bar holding one text, what it says: that is
    // what a screen reader's status-bar command reads.
    void theDisplayKeepsItsNameAndReadsWhatItSays() {
        QAccessibleInterface* display = of("lblDisplay");
        QVERIFY(!display->textInterface()); // else the command reads the status bar alone
        QCOMPARE(display->childCount(), 1);
        QAccessibleInterface* reading = display->child(0);
        QCOMPARE(reading->role(), QAccessible::StaticText);
        QCOMPARE(reading->parent()->object(), display->object());
        QCOMPARE(display->indexOfChild(reading), 0);
        QCOMPARE(reading->rect(), display->rect());
        QCOMPARE(readText(reading), IDLE);
        for (int i = 0; i < 40; ++i) {
            panel->tick("timerDisplay");
            QCOMPARE(display->text(QAccessible::Name), "Display");
            QCOMPARE(readText(reading), IDLE);
        }
        panel->insert("2d 50c");
        panel->tick("timerDisplay");
        QCOMPARE(readText(reading), "$2.50");
        QCOMPARE(display->text(QAccessible::Value), "$2.50");
        QTest::mousePress(panel->control("cmdOrder(9)"), Qt::LeftButton);
        QCOMPARE(readText(reading), "$2.40");
        QCOMPARE(display->text(QAccessible::Name), "Display");
    }

    // The keys 1 to 6 pay as a drop of the coins in the coin table's order,
    // whatever has the focus, the read-only change box too; other keys and
    // keys with modifiers pay nothing.
    void keysOneToSixInsertTheCoinsWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("drops");
        QTest::newRow("each key on a selection") << "cmdOrder(0)"
                                                 << "123456"
                                                 << "5c 10c 20c 50c 1d 2d";
        QTest::newRow("in the change box") << "txtChange"
                                           << "62"
                                           << "2d 10c";
        QTest::newRow("on Money Back") << "cmdMoneyBack"
                                       << "44"
                                       << "50c 50c";
        QTest::newRow("no other digit") << "txtChange"
                                        << "07895"
                                        << "1d";
    }
    void keysOneToSixInsertTheCoinsWhereverTheFocusIs() {
        QFETCH(QString, focus);
        QFETCH(QString, keys);
        QFETCH(QString, drops);
        PanelFixture dropped;
        dropped.insert(drops);
        QWidget* focused = panel->control(qPrintable(focus));
        panel->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel->form));
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        for (QChar key : keys)
            QTest::keyClick(focused, key.toLatin1());
        QVERIFY(panel->form.state().credit == dropped.form.state().credit);
        QCOMPARE(panel->form.state().marqueeText, dropped.form.state().marqueeText);
        QCOMPARE(panel->change(), QString()); // the change box took no digit
        QCOMPARE(QApplication::focusWidget(), focused);
        QTest::keyClick(focused, '6', Qt::ControlModifier);
        QTest::keyClick(focused, '6', Qt::AltModifier);
        QVERIFY(panel->form.state().credit == dropped.form.state().credit);
        panel->tick("timerDisplay");
        dropped.tick("timerDisplay");
        QCOMPARE(panel->display(), dropped.display());
    }

    // Each coin tells its key, as the shortcut of its Insert action, and how
    // to use it; no description sends a screen reader user to an action no
    // screen reader command runs.
    void coinsTellTheirKeysAndEveryDescriptionWhatWorks_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("img5c") << "1";
        QTest::newRow("img10c") << "2";
        QTest::newRow("img20c") << "3";
        QTest::newRow("img50c") << "4";
        QTest::newRow("img1d") << "5";
        QTest::newRow("img2d") << "6";
    }
    void coinsTellTheirKeysAndEveryDescriptionWhatWorks() {
        QFETCH(QString, key);
        QAccessibleInterface* coin = of(QTest::currentDataTag());
        QCOMPARE(coin->text(QAccessible::Accelerator), key);
        QCOMPARE(coin->actionInterface()->keyBindingsForAction("Insert"), QStringList{key});
        QVERIFY2(coin->text(QAccessible::Description).startsWith("Press " + key + " to insert"),
                 qPrintable(coin->text(QAccessible::Description)));
        QVERIFY(!coin->state().focusable);
        for (QAccessibleInterface* node : tree())
            QVERIFY2(!node->text(QAccessible::Description).contains("action"),
                     qPrintable(node->text(QAccessible::Description)));
    }

    // The toolkit would call each control the "controller" of what its
    // signals reach (the window): no such relation is told.
    void noControlIsTheControllerOfAnything() {
        for (QAccessibleInterface* node : tree()) {
            const auto relations =
                node->relations(QAccessible::Controller | QAccessible::Controlled);
            QVERIFY2(relations.isEmpty(), qPrintable(node->text(QAccessible::Name)));
        }
        QCOMPARE(of("txtChange")->relations(QAccessible::Label).size(), 1);
    }

    // The can is not showing while it waits out of sight, and is once it has
    // dropped into the tray.
    void theCanShowsOnlyOnceItIsInSight() {
        QVERIFY(of("imgCan")->state().invisible);
        panel->insert("2d");
        QTest::mouseClick(panel->control("cmdOrder(1)"), Qt::LeftButton);
        panel->tick("timerCanOut", 100);
        QVERIFY(!of("imgCan")->state().invisible);
    }

    // On focus the change box is read whole: one run of attributes over all
    // of it, wherever the caret is.
    void theChangeBoxIsOneRunOfText() {
        panel->insert("20c 5c");
        QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton);
        QCOMPARE(panel->change(), "$0.25");
        QAccessibleTextInterface* text = of("txtChange")->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 5);
        for (int offset = 0; offset <= 5; ++offset) {
            int start = -1, end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, 5);
        }
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), "$0.25");
        QCOMPARE(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), "$0.25");
        QVERIFY(of("txtChange")->state().readOnly);
    }

    // (That a screen reader is told of each change, and of nothing while the
    // idle message scrolls, is seen over AT-SPI by tests/gui/a11y.py: this
    // platform sends assistive technology nothing.)
    void theChangeBoxIsLabelledAndReadsEveryPayment() {
        const auto labels = of("txtChange")->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), "Take your change:");
        QCOMPARE(of("txtChange")->text(QAccessible::Name), "Change");
        panel->insert("2d 50c");
        QVERIFY(act(of("cmdOrder(0)"), QAccessibleActionInterface::pressAction()));
        QCOMPARE(readText(of("txtChange")), "$0.70");
        QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton);
        QCOMPARE(readText(of("txtChange")), "$0.00");
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
