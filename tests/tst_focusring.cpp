// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "activewindow.h"
#include "panel/widgets/focusring.h"
#include "panelfixture.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>

namespace {

constexpr int RING_WIDTH = 2; // pixels, the least that shows at a glance

double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// The contrast ratio of two colours, 1 to 21.
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of the ring `depth` pixels in from `outer`.
QList<QPoint> ringAt(const QRect& outer, int depth) {
    const QRect r = outer.adjusted(depth, depth, -depth, -depth);
    QList<QPoint> points;
    for (int x = r.left(); x <= r.right(); ++x)
        points << QPoint(x, r.top()) << QPoint(x, r.bottom());
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        points << QPoint(r.left(), y) << QPoint(r.right(), y);
    return points;
}

// `logical`, a box of the window, in the device pixels of a grab.
QRect device(const QRect& logical, qreal ratio) {
    return QRect((QPointF(logical.topLeft()) * ratio).toPoint(),
                 (QSizeF(logical.size()) * ratio).toSize());
}

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelFixture> panel;

    QImage grab() const { return panel->form.grab().toImage(); }

private slots:
    void init() {
        panel = std::make_unique<PanelFixture>();
        QVERIFY(panel->complete);
        QVERIFY(activate(panel->form));
    }
    void cleanup() { panel.reset(); }

    // The focused control's ring, at least 2 pixels wide all round, stands
    // out by 3:1 or more from what the same pixels show without the focus
    // and from the pixels on either side of it.
    void theFocusShowsAsARingThatStandsOut_data() {
        QTest::addColumn<bool>("inside");
        QTest::newRow("cmdOrder(0)") << false;
        QTest::newRow("cmdOrder(5)") << false;
        QTest::newRow("cmdOrder(8)") << false;
        QTest::newRow("cmdOrder(9)") << false;
        QTest::newRow("cmdMoneyBack") << false;
        QTest::newRow("txtChange") << true;
    }
    void theFocusShowsAsARingThatStandsOut() {
        QFETCH(bool, inside);
        QWidget* control = panel->control(QTest::currentDataTag());
        QApplication::focusWidget()->clearFocus();
        const QImage without = grab();
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        const QImage with = grab();
        const qreal ratio = with.devicePixelRatio();
        QCOMPARE(without.size(), with.size());

        const int width = qRound(RING_WIDTH * ratio);
        const int inset = qRound((inside ? FocusRing::FRAME_INSET : -RING_WIDTH) * ratio);
        const QRect box = device(control->geometry(), ratio);
        const QRect outer = box.adjusted(inset, inset, -inset, -inset);
        QVERIFY(with.rect().contains(outer.adjusted(-1, -1, 1, 1)));

        double least = 21, leastBeside = 21;
        for (int depth = 0; depth < width; ++depth) {
            for (QPoint p : ringAt(outer, depth)) {
                least = std::min(least, contrast(with.pixel(p), without.pixel(p)));
            }
        }
        // Beside the ring: the pixels just outside it and just inside it.
        const QRgb ring = with.pixel(outer.topLeft() + QPoint(width / 2, width / 2));
        // An outside ring fills up to the button's rounded corners.
        const int corner = inside ? 0 : qCeil(FocusRing::BUTTON_CORNER * ratio) + 1;
        const QRect within = outer.adjusted(width, width, -width, -width);
        const auto inCorner = [&](QPoint p) {
            const int dx = std::min(p.x() - within.left(), within.right() - p.x());
            const int dy = std::min(p.y() - within.top(), within.bottom() - p.y());
            return dx < corner && dy < corner;
        };
        for (QPoint p : ringAt(outer, -1) + ringAt(outer, width)) {
            if (!inCorner(p))
                leastBeside = std::min(leastBeside, contrast(ring, with.pixel(p)));
        }
        qInfo("%s at ratio %g: ring %08x, least contrast %.2f with the unfocused pixels, "
              "%.2f with its neighbours",
              QTest::currentDataTag(), ratio, ring, least, leastBeside);
        QVERIFY2(least >= 3.0, qPrintable(QString::number(least)));
        QVERIFY2(leastBeside >= 3.0, qPrintable(QString::number(leastBeside)));
    }

    // Around a button's rounded corners the ring leaves none of the window's
    // white between itself and the button.
    void theRingClosesUpToARoundedButton_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Money Back") << "cmdMoneyBack";
        QTest::newRow("a selection") << "cmdOrder(0)";
    }
    void theRingClosesUpToARoundedButton() {
        QFETCH(QString, name);
        QWidget* control = panel->control(qPrintable(name));
        control->setFocus(Qt::TabFocusReason);
        const QImage with = grab();
        const qreal ratio = with.devicePixelRatio();
        const QRect box = device(control->geometry(), ratio);
        const int corner = qCeil(FocusRing::BUTTON_CORNER * ratio);
        for (const QPoint& at : {box.topLeft(), box.topRight() - QPoint(corner - 1, 0),
                                 box.bottomLeft() - QPoint(0, corner - 1),
                                 box.bottomRight() - QPoint(corner - 1, corner - 1)}) {
            for (int dy = 0; dy < corner; ++dy) {
                for (int dx = 0; dx < corner; ++dx) {
                    const QPoint p = at + QPoint(dx, dy);
                    QVERIFY2((with.pixel(p) & 0xffffff) != 0xffffff,
                             qPrintable(QStringLiteral("white at (%1, %2)").arg(p.x()).arg(p.y())));
                }
            }
        }
    }

    void onlyTheFocusedControlHasARing() {
        QWidget* first = panel->control("cmdOrder(0)");
        QWidget* moneyBack = panel->control("cmdMoneyBack");
        first->setFocus(Qt::TabFocusReason);
        const QImage onFirst = grab();
        moneyBack->setFocus(Qt::TabFocusReason);
        const QImage onMoneyBack = grab();
        const qreal ratio = onFirst.devicePixelRatio();
        const QPoint corner =
            (QPointF(first->geometry().topLeft() - QPoint(1, 1)) * ratio).toPoint();
        QVERIFY(onFirst.pixel(corner) != onMoneyBack.pixel(corner));
        QApplication::focusWidget()->clearFocus();
        QCOMPARE(grab().pixel(corner), onMoneyBack.pixel(corner));
    }

    // The ring takes no clicks and is no node for a screen reader.
    void theRingIsOnlyPaint() {
        panel->control("cmdOrder(3)")->setFocus(Qt::TabFocusReason);
        const QRect box = panel->control("cmdOrder(3)")->geometry();
        QCOMPARE(panel->form.childAt(box.topLeft() - QPoint(1, 1)), nullptr);
        QCOMPARE(panel->form.childAt(box.center()), panel->control("cmdOrder(3)"));
    }
};

QTEST_MAIN(TestFocusRing)
#include "tst_focusring.moc"
