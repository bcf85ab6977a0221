// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "coinfixture.h"
#include "core/coins.h"
#include "core/currency.h"
#include "glyphruns.h"
#include "panel/art/layout.h"
#include "panel/widgets/changebox.h"
#include "panel/widgets/fonts.h"
#include "panelfixture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTest>
#include <QTransform>

#include <cmath>

// Amounts as the window shows them, in the regional settings of many
// places: whole, in their own places, never mirrored.
class TestAmounts : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelFixture> panel;
    int fullPixels = 0; // the change box's font before it shows anything

    // Drops coins worth `amount` (whole cents, a multiple of 5) on the slot.
    void pay(double amount) const {
        auto cents = std::llround(amount * 100);
        for (auto coin = qsizetype(COINS.size()) - 1; coin >= 0; --coin) {
            const auto value = std::llround(COINS[coin].value * 100);
            for (; cents >= value; cents -= value)
                panel->insert(COIN_WORDS[coin]);
        }
        QCOMPARE(cents, 0);
    }
    void moneyBack() const { QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton); }

    // The first and last columns of `image` where `ink` shows; -1 where it
    // shows nowhere.
    static std::pair<int, int> inkColumns(const QImage& image, QRgb ink) {
        const QColor want = QColor::fromRgb(ink);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - want.red()) < 60 &&
                    std::abs(c.green() - want.green()) < 60 &&
                    std::abs(c.blue() - want.blue()) < 60) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        return {first, last};
    }

    // The first and last columns of `widget`'s picture where `ink` shows,
    // as shares of its width; -1 where it shows nowhere.
    static std::pair<double, double> inkSpan(QWidget* widget, QRgb ink) {
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto [first, last] = inkColumns(image, ink);
        if (first < 0)
            return {-1, -1};
        return {double(first) / image.width(), double(last + 1) / image.width()};
    }

    // The first and last rows where `ink` shows in columns `from` to `to` of
    // `image`; -1 where it shows nowhere there.
    static std::pair<int, int> inkRows(const QImage& image, QRgb ink, int from, int to) {
        return inkColumns(image.copy(from, 0, to - from + 1, image.height())
                              .transformed(QTransform(0, 1, 1, 0, 0, 0)),
                          ink);
    }

    // How many columns `text` inks in `font`, drawn alone on black.
    static int inkWidthAlone(const QString& text, const QFont& font, QRgb ink) {
        const QFontMetrics metrics(font);
        const int pad = metrics.height();
        QImage image(metrics.horizontalAdvance(text) + 2 * pad, 2 * metrics.height(),
                     QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(ink));
        painter.drawText(QPoint(pad, metrics.height()), text);
        painter.end();
        const auto [first, last] = inkColumns(image, ink);
        return first < 0 ? 0 : last - first + 1;
    }

    // The characters of `text` that `font` and its fallbacks draw as glyph 0,
    // as code points.
    static QString missingCharacters(const QString& text, const QFont& font) {
        QString lost;
        for (const QGlyphRun& run : glyphRuns(text, font)) {
            const QList<quint32> glyphs = run.glyphIndexes();
            if (!glyphs.contains(0))
                continue;
            // Which characters: each character alone, in this run's font.
            const QRawFont raw = run.rawFont();
            for (char32_t c : text.toUcs4()) {
                const QString one = QString::fromUcs4(&c, 1);
                const QList<quint32> alone = raw.glyphIndexesForString(one);
                if (alone.contains(0) && QChar::isPrint(c))
                    lost += QStringLiteral("U+%1 ").arg(quint32(c), 4, 16, QChar(u'0')).toUpper();
            }
            lost += QStringLiteral("(in %1) ").arg(raw.familyName());
        }
        return lost.trimmed();
    }

private slots:
    void init() {
        setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        panel = std::make_unique<PanelFixture>();
        QVERIFY(panel->complete);
        QVERIFY(QTest::qWaitForWindowExposed(&panel->form));
        fullPixels = panel->control("txtChange")->font().pixelSize();
    }
    void cleanup() {
        panel.reset();
        setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // The change box is about eight characters wide: longer amounts are
    // shown in a smaller font, measured with the fonts that draw them.
    void theChangeBoxShowsTheWholeAmount_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::newRow("en_US $1,000.00") << "en_US" << 1000.0;
        QTest::newRow("en_US $0.50") << "en_US" << 0.5;
        QTest::newRow("de_CH CHF 10.00") << "de_CH" << 10.0;
        QTest::newRow("fr_CH 10,00 CHF") << "fr_CH" << 10.0;
        QTest::newRow("de_DE 1.000,00 €") << "de_DE" << 1000.0;
        QTest::newRow("ar_EG 2.45") << "ar_EG" << 2.45;
        QTest::newRow("ar_EG 100.00") << "ar_EG" << 100.0;
        QTest::newRow("ps_AF 10.05") << "ps_AF" << 10.05;
        QTest::newRow("bn_BD 1,000.00") << "bn_BD" << 1000.0;
        QTest::newRow("ccp_BD 10.00") << "ccp_BD" << 10.0;
        QTest::newRow("my_MM 100.00") << "my_MM" << 100.0;
        QTest::newRow("km_KH 10.00") << "km_KH" << 10.0;
        QTest::newRow("hi_IN 1,000.00") << "hi_IN" << 1000.0;
        QTest::newRow("ja_JP 1,000") << "ja_JP" << 1000.0;
    }
    void theChangeBoxShowsTheWholeAmount() {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        setMoneyLocale(QLocale(locale));
        pay(amount);
        moneyBack();
        auto* box = static_cast<ChangeBox*>(panel->control("txtChange"));
        const QString text = box->text();
        QCOMPARE(text, formatCurrency(amount));

        // Shown whole: the box inks as many columns as the text drawn alone
        // in the box's font, where a text too wide for it would scroll and
        // lose its left end.
        const QFont shown = box->font();
        const QImage picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto [first, last] = inkColumns(picture, CHANGE_RED);
        const int inked = first < 0 ? 0 : last - first + 1;
        const int whole = inkWidthAlone(text, shown, CHANGE_RED);
        QVERIFY2(std::abs(inked - whole) <= 1,
                 qPrintable(QStringLiteral("%1 of %2 columns inked at %3 px: %4")
                                .arg(inked)
                                .arg(whole)
                                .arg(shown.pixelSize())
                                .arg(text)));
        // No smaller than it needs to be.
        QVERIFY(shown.pixelSize() <= fullPixels);
        if (shown.pixelSize() < fullPixels) {
            QFont larger = shown;
            larger.setPixelSize(shown.pixelSize() + 1);
            QVERIFY(QFontMetricsF(larger).horizontalAdvance(text) > box->textRoom());
        }
    }

    // The change box's text stands on the same line in every language: a
    // currency sign from a face with a taller line (the full-width yen,
    // the won) does not lift the digits beside it.
    void theChangeBoxKeepsItsLineInEveryLanguage_data() {
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "ja_JP", "zh_CN", "ko_KR", "hi_IN", "th_TH", "en_IN"})
            QTest::newRow(locale) << locale;
    }
    void theChangeBoxKeepsItsLineInEveryLanguage() {
        QFETCH(QString, locale);
        setMoneyLocale(QLocale(locale));
        pay(2);
        moneyBack();
        auto* box = static_cast<ChangeBox*>(panel->control("txtChange"));
        const QString text = box->text();
        const QString last = text.right(1);
        QVERIFY2(last.front().isDigit(), qPrintable(text));
        const QImage whole = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The last digit alone, right-aligned where it was: its columns.
        box->setText(last);
        QCOMPARE(box->font().pixelSize(), fullPixels);
        const QImage alone = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto [from, to] = inkColumns(alone, CHANGE_RED);
        QVERIFY(from >= 0);
        QCOMPARE(inkRows(whole, CHANGE_RED, from, to), inkRows(alone, CHANGE_RED, from, to));
    }

    // The display's text starts at its left edge and the change box's ends
    // at its right edge, whatever the direction of the language or of the
    // amount's own characters.
    void amountsKeepTheirSidesInEitherDirection_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        for (const char* locale : {"en_US", "ar_EG", "he_IL", "fa_IR", "ur_PK"}) {
            QTest::addRow("%s left to right", locale) << locale << Qt::LeftToRight;
            QTest::addRow("%s right to left", locale) << locale << Qt::RightToLeft;
        }
    }
    void amountsKeepTheirSidesInEitherDirection() {
        QFETCH(QString, locale);
        QFETCH(Qt::LayoutDirection, direction);
        setMoneyLocale(QLocale(locale));
        QApplication::setLayoutDirection(direction);
        QCOMPARE(panel->form.layoutDirection(), direction);
        pay(0.5);
        panel->tick("timerDisplay");
        QCOMPARE(panel->display(), displayAmount(0.5));
        const auto [displayFrom, displayTo] = inkSpan(panel->control("lblDisplay"), DISPLAY_GREEN);
        QVERIFY2(displayFrom >= 0 && displayFrom < 0.1, qPrintable(QString::number(displayFrom)));
        QVERIFY(displayTo < 0.75);
        moneyBack();
        const auto [changeFrom, changeTo] = inkSpan(panel->control("txtChange"), CHANGE_RED);
        QVERIFY2(changeFrom >= 0 && changeTo > 0.9, qPrintable(QString::number(changeTo)));
    }

    // Every character of an amount, in every locale the toolkit knows, is
    // drawn by the panel's fonts or one they fall back on: a run of glyphs
    // holding glyph 0 draws an empty box. The digits all come up in
    // 1,234,567.89 and 0.00.
    void everyLocaleDrawsItsAmountsWithRealGlyphs_data() {
        QTest::addColumn<FontFace>("face");
        QTest::newRow("fixed pitch (display, change box)") << FontFace::Mono;
        QTest::newRow("proportional (captions)") << FontFace::Sans;
    }
    void everyLocaleDrawsItsAmountsWithRealGlyphs() {
        QFETCH(FontFace, face);
        const QFont font = panelFont(face, 12);
        QStringList missing;
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                      QLocale::AnyTerritory);
        QVERIFY(locales.size() > 300);
        for (const QLocale& locale : locales) {
            for (double amount : {1234567.89, 0.0}) {
                const QString text = formatCurrency(amount, locale);
                const QString lost = missingCharacters(text, font);
                if (!lost.isEmpty())
                    missing << QStringLiteral("%1 %2: %3").arg(locale.name(), text, lost);
            }
        }
        missing.removeDuplicates();
        for (const QString& line : missing)
            qWarning("no glyph: %s", qPrintable(line));
        QVERIFY2(
            missing.isEmpty(),
            qPrintable(
                QStringLiteral("%1 amounts draw empty boxes (listed above)").arg(missing.size())));
    }
};

QTEST_MAIN(TestAmounts)
#include "tst_amounts.moc"
