// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/artwork.h"
#include "panel/art/background.h"
#include "panel/art/backgroundfile.h"
#include "panel/art/windowbackground.h"
#include "panel/art/windowicon.h"

#include <QTest>

// The window's background and icon: the pictures the build stores are the
// ones the layout and the artwork make, and what reads them back refuses
// what is not one.
class TestBackground : public QObject {
    Q_OBJECT

private slots:
    // At 1 and 2 the program shows the background the build stored, which
    // must be the one the layout and the artwork make; at any other ratio it
    // composes one at run time, once. Either way the selections' pictures
    // lie below the window's part.
    void theBackgroundIsTheComposedOne_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("windowPart"); // device pixels
        QTest::addColumn<bool>("stored");
        QTest::newRow("1, stored") << 1.0 << QSize(559, 533) << true;
        QTest::newRow("2, stored") << 2.0 << QSize(1118, 1066) << true;
        QTest::newRow("1.5, made at run time") << 1.5 << QSize(839, 800) << false;
    }
    void theBackgroundIsTheComposedOne() {
        QFETCH(qreal, ratio);
        QFETCH(QSize, windowPart);
        QFETCH(bool, stored);
        const Background& shown = windowBackground(ratio);
        QCOMPARE(shown.picture.devicePixelRatio(), ratio);
        QVERIFY(shown.picture.width() >= windowPart.width());
        QVERIFY(shown.picture.height() > windowPart.height());
        for (const QRect& place : shown.selectionPictures)
            QVERIFY(place.top() >= windowPart.height());
        if (stored) {
            const Background composed = composeBackground(ratio);
            QVERIFY(!composed.picture.isNull());
            QCOMPARE(shown.picture, composed.picture);
            QCOMPARE(shown.selectionPictures, composed.selectionPictures);
        } else {
            QCOMPARE(&windowBackground(ratio), &shown); // composed once, kept
        }
    }

    // Selection pictures at their own sizes, as the artwork lists them, at
    // every density a desktop offers: from the double-size files, scaled
    // where the density is not a whole number.
    void eachSelectionKeepsItsOwnPicture_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QSize>("size");
        QTest::newRow("0") << 0 << "label0" << QSize(75, 73);
        QTest::newRow("7") << 7 << "label7" << QSize(75, 73);
        QTest::newRow("8, a GIF") << 8 << "label8" << QSize(75, 73);
        QTest::newRow("9, wider") << 9 << "label9" << QSize(100, 77);
    }
    void eachSelectionKeepsItsOwnPicture() {
        QFETCH(int, index);
        QFETCH(QString, image);
        QFETCH(QSize, size);
        for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
            const QImage shown = windowBackground(ratio).selectionPicture(index);
            QCOMPARE(shown.deviceIndependentSize().toSize(), size);
            QCOMPARE(shown.devicePixelRatio(), ratio);
            QCOMPARE(
                shown.convertToFormat(QImage::Format_RGB32),
                artworkImage(image.toStdString(), ratio).convertToFormat(QImage::Format_RGB32));
        }
    }

    void aStoredBackgroundReadsBackAsItWas() {
        const Background original = composeBackground(1.0);
        const QByteArray data = encodeBackground(original);
        const std::optional<Background> read = decodeBackground(data);
        QVERIFY(read);
        QCOMPARE(read->picture, original.picture);
        QCOMPARE(read->picture.devicePixelRatio(), 1.0);
        QCOMPARE(read->selectionPictures, original.selectionPictures);
        // It shares the stored pixels rather than copying them.
        QCOMPARE(
            static_cast<const void*>(read->picture.constBits()),
            static_cast<const void*>(data.constData() + data.size() - read->picture.sizeInBytes()));
    }

    // A picture stored alone keeps its alpha channel where it has one, and
    // its stamp; the window's icon the build stored is the icon's file.
    void aStoredPictureReadsBackAsItWas_data() {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("opaque: the background's format")
            << composeBackground(1.0).picture.copy(0, 0, 40, 30);
        QTest::newRow("with alpha: the icon") << appIconPicture();
    }
    void aStoredPictureReadsBackAsItWas() {
        QFETCH(QImage, picture);
        const QByteArray stamp(STAMP_BYTES, 's');
        const QByteArray data = encodePicture({picture, stamp});
        const std::optional<StampedPicture> read = decodePicture(data);
        QVERIFY(read);
        QCOMPARE(read->stamp, stamp);
        QCOMPARE(read->picture.hasAlphaChannel(), picture.hasAlphaChannel());
        QCOMPARE(read->picture.convertToFormat(QImage::Format_ARGB32),
                 picture.convertToFormat(QImage::Format_ARGB32));

        QByteArray otherFormat = data;
        otherFormat[4 * 4] = char(QImage::Format_Indexed8);
        QVERIFY(!decodePicture(otherFormat));
        QVERIFY(!decodePicture(data.chopped(4)));
    }
    void theStoredWindowIconIsTheIconsFile() {
        const QImage file = appIconPicture();
        QVERIFY(!file.isNull());
        const QIcon stored = storedAppIcon();
        QCOMPARE(stored.availableSizes(), QList<QSize>{file.size()});
        QCOMPARE(stored.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 file.convertToFormat(QImage::Format_ARGB32));
    }

    void whatIsNotAStoredBackgroundIsRefused_data() {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = encodeBackground(composeBackground(1.0));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(4 + 4 * 4 + 4 * 4 * 10);
        QTest::newRow("one pixel short") << good.chopped(4);
        QTest::newRow("one pixel over") << good + QByteArray(4, '\0');
        QByteArray magic = good;
        magic[0] = 'X';
        QTest::newRow("another kind of file") << magic;
        QByteArray place = good;
        place[4 * 4 + 4 * 4 * 9] = char(0xff); // selection 9 far off to the right
        place[4 * 4 + 4 * 4 * 9 + 1] = char(0x7f);
        QTest::newRow("a selection outside the picture") << place;
    }
    void whatIsNotAStoredBackgroundIsRefused() {
        QFETCH(QByteArray, data);
        QVERIFY(!decodeBackground(data));
    }
};

QTEST_MAIN(TestBackground)
#include "tst_background.moc"
