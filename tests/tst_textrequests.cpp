// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panelfixture.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Ends the test run when one request takes longer than a screen reader can
// wait: a request that never returns would otherwise hang the test too.
class Watchdog {
public:
    Watchdog() : m_thread([this] { watch(); }) {}
    // The flag is set under the mutex, so the watching thread either sees it before it waits or is
    // already waiting when the notification comes. The join has to follow, since destroying a
    // std::thread that is still joinable ends the program.
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    // The request about to be made.
    void asking(const QString& request) {
        std::lock_guard lock(m_mutex);
        m_request = request.toStdString();
        // The count, not the text, shows progress, so asking the same request twice still counts.
        // Nothing is notified here: the watching thread looks at the count when its wait runs out.
        ++m_count;
    }

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        while (!m_done) {
            const long long before = m_count;
            // A request that hangs is reported 5 to 10 s after it was made. If the count goes from
            // 7 to 8 just after a wait began, that wait ends with true at 5 s, and the next one
            // starts from 8 and fails 5 s later. Steps of the test that ask nothing run against
            // the same clock.
            if (m_wake.wait_for(lock, 5s, [&] { return m_done || m_count != before; }))
                continue;
            std::fprintf(stderr, "FAIL: no answer within 5 s to %s\n", m_request.c_str());
            std::fflush(stderr);
            // The test's thread is stuck inside the request and could not be joined, so the
            // process ends without running destructors. The message is flushed first because _Exit
            // need not do that.
            std::_Exit(1);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_request = "nothing yet";
    long long m_count = 0;
    bool m_done = false;
    std::thread m_thread; // last: starts once the rest is set
};

// The node under `node` (or `node` itself) that holds its text.
QAccessibleInterface* textNode(QAccessibleInterface* node) {
    // The node is tried before its children, depth first, so the outermost node with a text
    // interface wins. The node must not be null.
    if (node->textInterface())
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = textNode(node->child(i)))
            return found;
    }
    return nullptr;
}

const char* boundaryName(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::CharBoundary:
        return "char";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "none";
    }
    return "?";
}

} // namespace

// What a screen reader asks of the display's and the change box's text as it
// reads them by character, word, sentence, line and paragraph: every
// request is answered at once, and each answer is a piece of the text that
// lies where it should.
class TestTextRequests : public QObject {
    Q_OBJECT

    Watchdog watchdog;

    // Asks `node` everything about its text; false with a message when an
    // answer is not a piece of the text in its place.
    bool askEverything(const char* control, QAccessibleInterface* node, QString* problem) {
        // The node must have a text interface, as those found by textNode do.
        QAccessibleTextInterface* text = node->textInterface();
        const int length = text->characterCount();
        // Each answer below is compared with this one copy, so the text must not change while the
        // loops run.
        const QString whole = text->text(0, length);
        constexpr std::array boundaries = {
            QAccessible::CharBoundary,      QAccessible::WordBoundary,
            QAccessible::SentenceBoundary,  QAccessible::LineBoundary,
            QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
        for (QAccessible::TextBoundaryType boundary : boundaries) {
            // The offset after the last character is asked too: a text of 3 characters gets
            // offsets 0 to 3, three requests at each, for each boundary.
            for (int offset = 0; offset <= length; ++offset) {
                // The three strings go in with one call, so a percent sign in the text is not
                // taken for a place to fill while they are put in.
                const QString request = QStringLiteral("%1 \"%2\" %3 at offset %4")
                                            .arg(control, whole, boundaryName(boundary))
                                            .arg(offset);
                // Index 0 is the piece before the offset, 1 the piece at it and 2 the piece after
                // it.
                int start[3], end[3];
                QString piece[3];
                watchdog.asking(request + " (before)");
                piece[0] = text->textBeforeOffset(offset, boundary, &start[0], &end[0]);
                watchdog.asking(request + " (at)");
                piece[1] = text->textAtOffset(offset, boundary, &start[1], &end[1]);
                watchdog.asking(request + " (after)");
                piece[2] = text->textAfterOffset(offset, boundary, &start[2], &end[2]);
                // Counts as progress and replaces the last request, so that a later stall is not
                // blamed on it.
                watchdog.asking(QStringLiteral("nothing"));
                for (int i = 0; i < 3; ++i) {
                    // An empty answer means there is no such piece, so its offsets are not
                    // compared with the text.
                    if (piece[i].isEmpty())
                        continue;
                    // The end is exclusive: in "abc", the piece "bc" must come with 1 and 3. The
                    // range is checked first because mid() would quietly clip one that runs
                    // outside the text.
                    if (start[i] < 0 || end[i] > length ||
                        piece[i] != whole.mid(start[i], end[i] - start[i])) {
                        *problem = QStringLiteral("%1: %2 is not the text from %3 to %4")
                                       .arg(request, piece[i])
                                       .arg(start[i])
                                       .arg(end[i]);
                        return false;
                    }
                }
                const bool atEnd = offset == length;
                // Before the end there is a character at the offset, and the piece must cover it:
                // at offset 2, 0 to 3 passes and 0 to 2 does not. An empty piece gets no exemption
                // here, only the offset at the very end does.
                if (!atEnd && !(start[1] <= offset && offset < end[1])) {
                    *problem = QStringLiteral("%1: the piece at it runs from %2 to %3")
                                   .arg(request)
                                   .arg(start[1])
                                   .arg(end[1]);
                    return false;
                }
                // Neighbours may touch or leave a gap, but not overlap: before 0-3 and at 3-7
                // pass, before 0-4 and at 3-7 fail.
                if ((!piece[0].isEmpty() && !piece[1].isEmpty() && end[0] > start[1]) ||
                    (!piece[2].isEmpty() && !piece[1].isEmpty() && start[2] < end[1])) {
                    *problem = QStringLiteral("%1: before %2-%3, at %4-%5, after %6-%7 overlap")
                                   .arg(request)
                                   .arg(start[0])
                                   .arg(end[0])
                                   .arg(start[1])
                                   .arg(end[1])
                                   .arg(start[2])
                                   .arg(end[2]);
                    return false;
                }
            }
        }
        return true;
    }

private slots:
    void everyRequestIsAnsweredAtOnceInEveryLocale_data() {
        // The column's name and type must match the QFETCH in the test, which runs once for each
        // row.
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "de_DE", "ja_JP"})
            QTest::newRow(locale) << locale;
    }
    void everyRequestIsAnsweredAtOnceInEveryLocale() {
        QFETCH(QString, locale);
        // Set before the panel is built, so that whatever reads the default locale during
        // construction already gets this one.
        QLocale::setDefault(QLocale(locale));
        PanelFixture panel;
        QVERIFY(panel.complete);
        QAccessibleInterface* display =
            textNode(QAccessible::queryAccessibleInterface(panel.control("lblDisplay")));
        QAccessibleInterface* change =
            textNode(QAccessible::queryAccessibleInterface(panel.control("txtChange")));
        // Must come before the lambda runs, which uses both pointers unchecked. The interfaces
        // belong to Qt's accessibility cache and are not deleted here.
        QVERIFY(display && change);
        QString problem;
        QStringList seen;
        const auto askBoth = [&] {
            seen << display->textInterface()->text(0, display->textInterface()->characterCount())
                 << change->textInterface()->text(0, change->textInterface()->characterCount());
            // The change box is asked only if the display passed, so the problem kept is the first
            // one found.
            return askEverything("display", display, &problem) &&
                   askEverything("change box", change, &problem);
        };
        QVERIFY2(askBoth(), qPrintable(problem)); // the idle message, no change yet
        panel.insert("2d");
        panel.tick("timerDisplay");
        QVERIFY2(askBoth(), qPrintable(problem)); // a credit
        panel.insert("50c");
        panel.tick("timerDisplay");
        // Pressed and released separately, because the texts are read while the button is held
        // down.
        QTest::mousePress(panel.control("cmdOrder(1)"), Qt::LeftButton);
        QVERIFY2(askBoth(), qPrintable(problem)); // a price, and the change
        QTest::mouseRelease(panel.control("cmdOrder(1)"), Qt::LeftButton);
        panel.insert("1d 20c 5c");
        QTest::mouseClick(panel.control("cmdMoneyBack"), Qt::LeftButton);
        panel.tick("timerDisplay");
        QVERIFY2(askBoth(), qPrintable(problem)); // a refund
        QTest::mouseClick(panel.control("cmdMoneyBack"), Qt::LeftButton);
        QVERIFY2(askBoth(), qPrintable(problem)); // nothing paid back
        for (int sale = 0; sale < 10; ++sale) {
            panel.insert("2d");
            QTest::mouseClick(panel.control("cmdOrder(1)"), Qt::LeftButton);
        }
        // Held down again during the reading, after ten complete sales with no reading in between.
        QTest::mousePress(panel.control("cmdOrder(1)"), Qt::LeftButton);
        panel.tick("timerDisplay");
        QVERIFY2(askBoth(), qPrintable(problem)); // " Out of order "
        QTest::mouseRelease(panel.control("cmdOrder(1)"), Qt::LeftButton);
        // Reached only when all six rounds passed; lists their twelve texts, display and change
        // box in turn, so the log shows which states were really covered.
        qInfo() << "asked of" << seen;
    }
};

// The generated main builds the test object before running its tests, so a single watchdog thread
// watches over all the rows.
QTEST_MAIN(TestTextRequests)
#include "tst_textrequests.moc"
