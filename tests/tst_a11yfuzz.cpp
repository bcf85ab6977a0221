// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "paneltest.h"

#include <QAccessible>
#include <QRandomGenerator>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// The coordinate types a client may give a point in, as AT-SPI numbers them.
enum class Coordinates { Screen = 0, Window = 1, Parent = 2 };

// `point` moved by `by`, held within what an int holds.
QPoint shifted(QPoint point, QPoint by) {
    const auto add = [](int a, int b) {
        return static_cast<int>(std::clamp<qint64>(qint64(a) + b, INT_MIN, INT_MAX));
    };
    return {add(point.x(), by.x()), add(point.y(), by.y())};
}

QList<QAccessibleInterface*> walk(QAccessibleInterface* node) {
    QList<QAccessibleInterface*> nodes{node};
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            nodes << walk(child);
    }
    return nodes;
}

} // namespace

// Every text, value, action and component request a program on the
// accessibility bus can make of every node, with arguments at the edges
// (negative, huge, reversed ranges, each coordinate type) and at random
// from one seed: each is answered, and the machine still sells after it.
// Run it in the sanitizers' build too, where an overflow ends the test.
class TestAccessibleFuzz : public PanelTest {
    Q_OBJECT

    QRandomGenerator random{20270102};

    // An argument near the text's edges, or anywhere.
    int offset(int length) {
        const int edges[] = {INT_MIN,    INT_MIN + 1, -2,         -1,          0,      1,
                             length - 1, length,      length + 1, INT_MAX - 1, INT_MAX};
        if (random.bounded(4) == 0)
            return static_cast<int>(random.generate());
        return edges[random.bounded(static_cast<int>(std::size(edges)))];
    }

    // The point a client names in `coordinates`, on the screen, as the
    // toolkit's bridge turns it into one: from the node's window, or from
    // its parent's top-left corner.
    QPoint onScreen(QAccessibleInterface* node, QPoint point, Coordinates coordinates,
                    QString* problem) {
        switch (coordinates) {
        case Coordinates::Screen:
            return point;
        case Coordinates::Window: {
            const QWindow* window = node->window();
            if (!window) {
                *problem = QStringLiteral("%1 (%2) has no window")
                               .arg(node->text(QAccessible::Name))
                               .arg(node->role());
                return point;
            }
            return shifted(point, window->geometry().topLeft());
        }
        case Coordinates::Parent:
            return shifted(point, node->parent() ? node->parent()->rect().topLeft() : QPoint());
        }
        return point;
    }

    QPoint anyPoint(QAccessibleInterface* node) {
        const QRect rect = node->rect();
        const QPoint points[] = {{INT_MIN, INT_MIN}, {-1, -1},          {0, 0},
                                 rect.topLeft(),     rect.center(),     rect.bottomRight(),
                                 {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}};
        return points[random.bounded(static_cast<int>(std::size(points)))];
    }

    // One request of each kind the node answers, with arguments drawn for it.
    void ask(QAccessibleInterface* node, QString* problem) {
        const auto coordinates = Coordinates(random.bounded(3));
        const QPoint point = onScreen(node, anyPoint(node), coordinates, problem);
        node->childAt(point.x(), point.y());
        node->rect();
        node->state();
        for (QAccessible::Text which :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            node->text(which);
        if (QAccessibleTextInterface* text = node->textInterface()) {
            const int length = text->characterCount();
            int start = 0;
            int end = 0;
            text->text(offset(length), offset(length));
            const auto boundary = QAccessible::TextBoundaryType(random.bounded(6));
            text->textBeforeOffset(offset(length), boundary, &start, &end);
            text->textAtOffset(offset(length), boundary, &start, &end);
            text->textAfterOffset(offset(length), boundary, &start, &end);
            text->attributes(offset(length), &start, &end);
            text->characterRect(offset(length));
            text->offsetAtPoint(point);
            text->selection(offset(2), &start, &end);
            text->setSelection(offset(2), offset(length), offset(length));
            text->addSelection(offset(length), offset(length));
            text->selectionCount();
            text->removeSelection(offset(2));
            text->setCursorPosition(offset(length));
            text->cursorPosition();
            text->scrollToSubstring(offset(length), offset(length));
        }
        if (QAccessibleValueInterface* value = node->valueInterface()) {
            value->currentValue();
            value->minimumValue();
            value->maximumValue();
            value->minimumStepSize();
            const QVariant values[] = {QVariant(), QVariant(-1), QVariant(INT_MAX), QVariant(1e300),
                                       QVariant(QStringLiteral("x"))};
            value->setCurrentValue(values[random.bounded(5)]);
        }
        if (QAccessibleActionInterface* action = node->actionInterface()) {
            QStringList names = action->actionNames();
            names << QString() << QStringLiteral("no such action");
            const QString name = names[random.bounded(static_cast<int>(names.size()))];
            action->localizedActionName(name);
            action->localizedActionDescription(name);
            action->keyBindingsForAction(name);
            action->doAction(name);
        }
    }

private slots:
    void everyRequestWithAnyArgumentIsAnswered() {
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&panel->form);
        QVERIFY(frame);
        QString problem;
        for (int round = 0; round < 200 && problem.isEmpty(); ++round) {
            for (QAccessibleInterface* node : walk(frame)) {
                ask(node, &problem);
                if (!problem.isEmpty())
                    break;
            }
            if (round % 20 == 0)
                panel->tick("timerDisplay");
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The machine still takes coins and sells.
        QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton);
        panel->insert("2d 50c");
        QCOMPARE(panel->form.state().credit, 2.5);
        const auto& stock = panel->form.state().itemStock;
        const auto left = std::find_if(stock.begin(), stock.end(), [](auto n) { return n > 0; });
        QVERIFY(left != stock.end());
        const int index = static_cast<int>(left - stock.begin());
        const int before = *left;
        QTest::mouseClick(panel->control(qPrintable(QStringLiteral("cmdOrder(%1)").arg(index))),
                          Qt::LeftButton);
        QCOMPARE(stock[static_cast<std::size_t>(index)], before - 1);
        QCOMPARE(panel->form.state().credit, 0.0);
    }
};

QTEST_MAIN(TestAccessibleFuzz)
#include "tst_a11yfuzz.moc"
