// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"
#include "glyphruns.h"
#include "panel/widgets/fonts.h"

#include <QLocale>
#include <QRawFont>
#include <QTest>

// The panel's fonts load no face they do not show, and draw every amount
// with the faces their whole list of families would give.
class TestFonts : public QObject {
    Q_OBJECT

    // The faces that draw `text` in `font`, in order.
    static QStringList facesOf(const QString& text, const QFont& font) {
        QStringList faces;
        for (const QGlyphRun& run : glyphRuns(text, font))
            faces << run.rawFont().familyName() + u' ' + run.rawFont().styleName();
        faces.sort();
        return faces;
    }

private slots:
    void cleanup() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void latinAmountsNeedOneFace_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
        QTest::newRow("en_GB") << "en_GB";
    }
    void latinAmountsNeedOneFace() {
        QFETCH(QString, locale);
        setMoneyLocale(QLocale(locale));
        for (const FontFace face : {FontFace::Sans, FontFace::Mono})
            QCOMPARE(panelFont(face, 21.75).families().size(), 1);
    }

    // Amounts whose signs the first family lacks are drawn as the whole
    // list of families draws them.
    void everyAmountIsDrawnWithTheListsFaces_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("hi_IN, the rupee sign") << "hi_IN";
        QTest::newRow("ar_EG, Arabic digits") << "ar_EG";
        QTest::newRow("ja_JP, the yen sign") << "ja_JP";
    }
    void everyAmountIsDrawnWithTheListsFaces() {
        QFETCH(QString, locale);
        setMoneyLocale(QLocale(locale));
        const QString amount = formatCurrency(2.2);
        QFont whole = panelFont(FontFace::Mono, 21.75);
        whole.setFamilies(fontFamilies(FontFace::Mono));
        QCOMPARE(facesOf(amount, panelFont(FontFace::Mono, 21.75)), facesOf(amount, whole));
    }

    // Every sign of the amounts the display writes in the regional formats
    // the program is run under (tst_locale's rows) is drawn by a family the
    // display's font names, not by whatever face the font database falls
    // back on: a family too few leaves some locale's digits, currency sign
    // or spaces to a stranger face. The yen's full-width sign and the
    // Chakma digits are in no fixed-pitch face the system ships, and are
    // left to the database.
    void everyAmountIsDrawnByAFamilyTheDisplayNames_data() {
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "de_DE", "fr_CH", "ar_EG", "ar_KW", "hi_IN"})
            QTest::newRow(locale) << locale;
    }
    void everyAmountIsDrawnByAFamilyTheDisplayNames() {
        QFETCH(QString, locale);
        setMoneyLocale(QLocale(locale));
        const QString amounts = formatCurrency(1234567.89) + formatCurrency(0.0);
        const QFont font = panelFont(FontFace::Mono, 21.75);
        for (const QGlyphRun& run : glyphRuns(amounts, font)) {
            const QString family = run.rawFont().familyName();
            QVERIFY2(font.families().contains(family, Qt::CaseInsensitive),
                     qPrintable(QStringLiteral("%1 drawn by %2, not one of %3")
                                    .arg(amounts, family, font.families().join(u", "))));
        }
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
