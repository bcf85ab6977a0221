// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/coins.h"
#include "core/currency.h"
#include "core/machinestate.h"
#include "core/vending.h"
#include "panel/art/artwork.h"
#include "panel/art/background.h"
#include "panel/art/layout.h"
#include "panel/input/pointers.h"
#include "panelfixture.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <vector>

namespace {

// A stretched coin picture on the panel.
bool isCoinPicture(const Control& control) {
    return control.kind == Kind::Picture && control.look.stretch &&
           control.look.image.starts_with("coin");
}

struct Overlap {
    const Control* over;  // the picture stacked on top
    const Control* under; // the picture it covers in part
    QRect strip;          // the pixels they share, in window pixels
};

// Every pair of coin pictures whose boxes share pixels; the layout lists the
// topmost control first.
std::vector<Overlap> coinOverlaps() {
    std::vector<Overlap> overlaps;
    const auto layout = panelLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            if (!isCoinPicture(layout[i]) || !isCoinPicture(layout[j]))
                continue;
            const QRect strip = pixelRect(layout[i]) & pixelRect(layout[j]);
            if (!strip.isEmpty())
                overlaps.push_back({&layout[i], &layout[j], strip});
        }
    }
    return overlaps;
}

// The picture of `control` as the window shows it at `ratio`.
QImage shownPicture(const Control& control, qreal ratio) {
    return backgroundPicture(control, ratio).convertToFormat(QImage::Format_RGB32);
}

// White, as the coins' background, give or take the noise of the JPEG.
bool isBackground(QRgb pixel) {
    constexpr int CLOSE_TO_WHITE = 240;
    return qRed(pixel) >= CLOSE_TO_WHITE && qGreen(pixel) >= CLOSE_TO_WHITE &&
           qBlue(pixel) >= CLOSE_TO_WHITE;
}

bool alphaIsHard(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha != 0 && alpha != 255)
                return false;
        }
    }
    return true;
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every price written on the stand's shelves is one the machine charges,
    // and each of the machine's prices is shown at least once.
    void theStandShowsTheMachinesPrices() {
        QFile source(QStringLiteral(VM_ASSETS_DIR "/src/stand.svg"));
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
        const QString svg = QString::fromUtf8(source.readAll());
        QSet<QString> drawn;
        const QRegularExpression price(QStringLiteral(R"(>\s*(\$[0-9]+\.[0-9]{2})\s*<)"));
        for (const QRegularExpressionMatch& match : price.globalMatch(svg))
            drawn.insert(match.captured(1));

        MachineState state;
        onLoad(state);
        QSet<QString> charged;
        for (const double amount : state.itemPrice)
            charged.insert(formatCurrency(amount));
        QCOMPARE(drawn, charged);
    }

    // The picture is drawn in the proportions of the box that shows it, so
    // nothing in it looks stretched, while the file keeps its 600 x 966.
    void theStandIsDrawnInTheProportionsOfItsBox() {
        QFile source(QStringLiteral(VM_ASSETS_DIR "/src/stand.svg"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch viewBox =
            QRegularExpression(QStringLiteral(R"re(viewBox="0 0 ([0-9.]+) ([0-9.]+)")re"))
                .match(QString::fromUtf8(source.readAll()));
        QVERIFY(viewBox.hasMatch());
        const QSizeF drawn(viewBox.captured(1).toDouble(), viewBox.captured(2).toDouble());
        const QSize box = pixelRect(*findControl("Image1")).size();
        QCOMPARE(artwork("stand").size(), QSize(600, 966));
        QVERIFY2(qAbs(drawn.width() / drawn.height() - qreal(box.width()) / box.height()) < 1e-4,
                 qPrintable(QStringLiteral("drawn %1 x %2 for a %3 x %4 box")
                                .arg(drawn.width())
                                .arg(drawn.height())
                                .arg(box.width())
                                .arg(box.height())));
    }

    // The stand ends where the tray begins: along its bottom row, the black
    // frame of its bay lies on the columns of the tray's outline.
    void theStandsBayMeetsTheTraysOutline_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("x1") << 1.0;
        QTest::newRow("x2") << 2.0;
    }
    void theStandsBayMeetsTheTraysOutline() {
        QFETCH(qreal, ratio);
        const Control* stand = findControl("Image1");
        const Control* tray = findControl("Shape2");
        const QImage image = shownPicture(*stand, ratio);
        const QRect box = pixelRect(*stand);
        const QRect outline = pixelRect(*tray);
        const int pen = tray->look.penPixels;
        const int bottom = image.height() - 1;
        for (int x = 0; x < pen; ++x) {
            for (const int column : {outline.left() + x, outline.right() - x}) {
                for (int device = 0; device < ratio; ++device) {
                    const int at = qRound((column - box.left()) * ratio) + device;
                    const QRgb pixel = image.pixel(at, bottom);
                    QVERIFY2(qRed(pixel) < 64 && qGreen(pixel) < 64 && qBlue(pixel) < 64,
                             qPrintable(QStringLiteral("window column %1: #%2")
                                            .arg(column)
                                            .arg(pixel & 0xffffff, 6, 16, QChar('0'))));
                }
            }
        }
    }

    // The fixture of the next test: the 20-cent box overlaps the 10-cent box,
    // and the 1-dollar box the 50-cent box, by three rows each.
    void theLayoutOverlapsTwoPairsOfCoins() {
        const std::vector<Overlap> overlaps = coinOverlaps();
        QCOMPARE(overlaps.size(), 2u);
        QCOMPARE(overlaps[0].over->name, "img1d");
        QCOMPARE(overlaps[0].under->name, "img50c");
        QCOMPARE(overlaps[0].strip, QRect(475, 397, 69, 3));
        QCOMPARE(overlaps[1].over->name, "img20c");
        QCOMPARE(overlaps[1].under->name, "img10c");
        QCOMPARE(overlaps[1].strip, QRect(477, 241, 64, 3));
    }

    // Where two coin boxes overlap, both pictures show only background, so
    // the upper picture never cuts into the lower coin and the two coins do
    // not touch. Checked on the decoded pictures at both densities.
    void overlappingCoinBoxesShareOnlyBackground_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 2.0}) {
            for (const Overlap& overlap : coinOverlaps()) {
                for (const Control* control : {overlap.under, overlap.over}) {
                    const QString name = controlName(*control);
                    QTest::addRow("%s %s %s at x%g", qPrintable(name),
                                  control == overlap.under ? "under" : "over",
                                  qPrintable(controlName(
                                      *(control == overlap.under ? overlap.over : overlap.under))),
                                  ratio)
                        << name << overlap.strip << ratio;
                }
            }
        }
    }
    void overlappingCoinBoxesShareOnlyBackground() {
        QFETCH(QString, picture);
        QFETCH(QRect, strip);
        QFETCH(qreal, ratio);
        const Control* control = findControl(picture.toStdString());
        QVERIFY(control);
        const QImage image = shownPicture(*control, ratio);
        const QRect box = pixelRect(*control);
        const QRect local = strip.translated(-box.topLeft());
        const QRect device(local.topLeft() * ratio, local.size() * ratio);
        QVERIFY(image.rect().contains(device));
        int coinPixels = 0;
        QPoint first;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                if (!isBackground(image.pixel(x, y)) && coinPixels++ == 0)
                    first = QPoint(x, y);
            }
        }
        if (coinPixels)
            QFAIL(qPrintable(QStringLiteral("%1 of %2 pixels in the strip are not background, "
                                            "the first at (%3, %4): #%5")
                                 .arg(coinPixels)
                                 .arg(device.width() * device.height())
                                 .arg(first.x())
                                 .arg(first.y())
                                 .arg(image.pixel(first) & 0xffffff, 6, 16, QChar('0'))));
    }

    // The hands cover 32 x 32 device-independent pixels at every density.
    // At once and twice the density they come from their own renderings,
    // crisp to the edge: a picture scaled up from the small one would blur
    // its mask. In between and above, the double-size one is scaled.
    void handPicturesAreDrawnForTheDensity_data() {
        QTest::addColumn<Hand>("hand");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("hard");
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            const bool whole = ratio == 1.0 || ratio == 2.0;
            QTest::addRow("pointing x%g", ratio) << Hand::Pointing << ratio << whole;
            QTest::addRow("refusing x%g", ratio) << Hand::Refusing << ratio << whole;
        }
    }
    void handPicturesAreDrawnForTheDensity() {
        QFETCH(Hand, hand);
        QFETCH(qreal, ratio);
        QFETCH(bool, hard);
        const QImage image = handPicture(hand, ratio).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), (QSizeF(32, 32) * ratio).toSize());
        QCOMPARE(image.devicePixelRatio(), ratio);
        if (hard)
            QVERIFY(alphaIsHard(image));
    }

    // Off any window system's screen the hands' pointers count their hot
    // spot in the picture's own pixels: (12, 1) times the density.
    void handPointersAreHeldAtTheFingertip() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen->devicePixelRatio();
        for (const Hand hand : {Hand::Pointing, Hand::Refusing}) {
            const QCursor cursor = handCursor(hand, screen);
            QCOMPARE(cursor.pixmap().size(), QSize(32, 32) * ratio);
            QCOMPARE(cursor.hotSpot(), QPoint(12, 1) * ratio);
        }
    }

    // Each coin's icon comes at its picture's size times the density, and
    // the window's coin pointers keep to 64 device-independent pixels, held
    // at the centre; each is made as the pointer first comes over its coin.
    // Runs at the density of the test's screen.
    void coinPointersMatchTheScreensDensity() {
        const qreal ratio = qApp->devicePixelRatio();
        const PanelFixture panel;
        QVERIFY(panel.complete);
        for (const Coin& coin : COINS) {
            const Control* control = &coinControl(coin.source);
            const QPixmap icon = coinIcon(control->look.image, ratio);
            const QSize iconSize = artwork(control->look.image).size();
            QCOMPARE(icon.size(), iconSize * ratio);
            QCOMPARE(icon.devicePixelRatio(), ratio);

            auto* picture = panel.form.findChild<QWidget*>(controlName(*control));
            QVERIFY(picture);
            QCOMPARE(picture->cursor().shape(), Qt::ArrowCursor); // made when first shown
            QEnterEvent enter({}, {}, {});                        // the pointer comes over it
            QApplication::sendEvent(picture, &enter);
            const QCursor cursor = picture->cursor();
            const QSize shown = iconSize.boundedTo(QSize(64, 64)) * ratio;
            QCOMPARE(cursor.pixmap().size(), shown);
            QCOMPARE(cursor.hotSpot(), QPoint(shown.width() / 2, shown.height() / 2));
        }
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
