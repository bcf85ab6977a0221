// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/platform/pagerelease.h"

#include <QFile>
#include <QResource>
#include <QTest>

#include <unistd.h>

// Letting go of the pages of the pictures the program holds in its file:
// what is read afterwards is what was there, the pages are no longer the
// program's until read again, and memory that is not the file's is left
// alone (the kernel would hand back zeros for it).
class TestPageRelease : public QObject {
    Q_OBJECT

    static qsizetype pageSize() { return sysconf(_SC_PAGESIZE); }

    // How many of the pages of `data` the process has in memory now.
    static int present(QByteArrayView data) {
        QFile pagemap(QStringLiteral("/proc/self/pagemap"));
        if (!pagemap.open(QIODevice::ReadOnly))
            return -1;
        const auto first = reinterpret_cast<quintptr>(data.data()) / pageSize();
        const auto last = (reinterpret_cast<quintptr>(data.data()) + data.size() - 1) / pageSize();
        int count = 0;
        for (quintptr page = first; page <= last; ++page) {
            quint64 entry = 0;
            if (!pagemap.seek(qint64(page * 8)) ||
                pagemap.read(reinterpret_cast<char*>(&entry), 8) != 8)
                return -1;
            count += int(entry >> 63);
        }
        return count;
    }

private slots:
    void aStoredPictureReadsTheSameAfterItsPagesGo() {
        const QResource resource(QStringLiteral(":/background/background.raw"));
        QVERIFY(resource.isValid());
        const QByteArrayView data(resource.data(), resource.size());
        const QByteArray before = data.toByteArray(); // reads every page
        const int pages = int(data.size() / pageSize());
        QVERIFY(present(data) >= pages);

        releaseResourcePages(QStringLiteral(":/background"));
        QVERIFY2(present(data) <= 2, "only the pages it shares at its ends stay");
        QCOMPARE(data.toByteArray(), before);
        QVERIFY(present(data) >= pages);
    }

    // The heap, a block of its own that the allocator maps alone, and the
    // program's writable data.
    void memoryNotTheFilesIsLeftAlone() {
        for (const int bytes : {5 * 4096, 1024 * 1024}) {
            QByteArray held(bytes, 'x');
            releasePages(held);
            QCOMPARE(held, QByteArray(bytes, 'x'));
        }
        static char written[6 * 4096];
        std::fill(std::begin(written), std::end(written), 'y');
        releasePages(QByteArrayView(written, sizeof written));
        QCOMPARE(QByteArrayView(written, sizeof written), QByteArray(sizeof written, 'y'));
    }
};

QTEST_MAIN(TestPageRelease)
#include "tst_pagerelease.moc"
