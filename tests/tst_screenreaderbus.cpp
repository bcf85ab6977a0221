// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/screenreaderbus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* BUS_VARIABLES[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH",
                                         "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};

// A unix socket bound at `path`, as a bus daemon leaves its address.
bool bindSocket(const QString& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket); // the name stays in the folder
    return bound;
}

// A small shell script at `path`, with `permissions`.
void writeFile(const QString& path, QFile::Permissions permissions) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 1\n");
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

} // namespace

// Each case runs in a folder of its own: `runtime` is the runtime folder,
// `tools` the helper's own folder and `onPath` a folder on PATH.
class TestScreenReaderBus : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_runtime, m_tools, m_onPath;
    QHash<QByteArray, QByteArray> m_saved;

private slots:
    void initTestCase() {
        for (const char* variable : BUS_VARIABLES) {
            if (qEnvironmentVariableIsSet(variable))
                m_saved.insert(variable, qgetenv(variable));
        }
    }

    void init() {
        for (const char* variable : BUS_VARIABLES)
            qunsetenv(variable);
        QVERIFY(m_folder.isValid());
        const QString dir = m_folder.filePath(QTest::currentDataTag());
        m_runtime = dir + "/runtime";
        m_tools = dir + "/tools";
        m_onPath = dir + "/bin";
        for (const QString& folder : {m_runtime, m_tools, m_onPath})
            QVERIFY(QDir().mkpath(folder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("PATH", QFile::encodeName(m_onPath + ":/nowhere"));
    }

    void cleanupTestCase() {
        for (const char* variable : BUS_VARIABLES)
            qunsetenv(variable);
        for (auto saved = m_saved.cbegin(); saved != m_saved.cend(); ++saved)
            qputenv(saved.key().constData(), saved.value());
    }

    void aSessionBusIsFoundWhereDBusWouldFindIt_data() {
        QTest::addColumn<bool>("findable"); // the row names where the bus is
        QTest::newRow("nothing") << false;
        QTest::newRow("address") << true;
        QTest::newRow("empty address") << false;
        QTest::newRow("user bus socket") << true;
        QTest::newRow("user bus plain file") << false;
        QTest::newRow("helper in its folder") << true;
        QTest::newRow("helper on PATH") << true;
        QTest::newRow("helper not executable") << false;
        QTest::newRow("helper a folder") << false;
    }
    void aSessionBusIsFoundWhereDBusWouldFindIt() {
        const QByteArray place = QTest::currentDataTag();
        QFETCH(bool, findable);
        const auto executable = QFile::ReadOwner | QFile::ExeOwner;
        if (place == "address")
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere/bus");
        else if (place == "empty address")
            qputenv("DBUS_SESSION_BUS_ADDRESS", "");
        else if (place == "user bus socket")
            QVERIFY(bindSocket(m_runtime + "/bus"));
        else if (place == "user bus plain file")
            writeFile(m_runtime + "/bus", QFile::ReadOwner | QFile::WriteOwner);
        else if (place == "helper in its folder")
            writeFile(m_tools + "/dbus-launch", executable);
        else if (place == "helper on PATH")
            writeFile(m_onPath + "/dbus-launch", executable);
        else if (place == "helper not executable")
            writeFile(m_onPath + "/dbus-launch", QFile::ReadOwner);
        else if (place == "helper a folder")
            QVERIFY(QDir().mkpath(m_onPath + "/dbus-launch"));
        QCOMPARE(sessionBusFindable(QFile::encodeName(m_tools).toStdString()), findable);
    }

    // With no bus to be found, D-Bus is told there is none, and the
    // toolkit's connection then fails without a helper to wait for.
    // The helper's folder is the case's own, empty: on a machine with
    // dbus-launch in /usr/bin too.
    void withoutABusTheToolkitIsToldAtOnce() {
        const std::string tools = QFile::encodeName(m_tools).toStdString();
        QVERIFY(!sessionBusFindable(tools));
        prepareScreenReaderBus(tools);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray(NO_SESSION_BUS));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QByteArray("1"));
#endif
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        QCOMPARE(QDBusConnection::sessionBus().lastError().type(), QDBusError::BadAddress);
    }

    // What the environment says already stays as it is.
    void theEnvironmentsOwnChoicesAreKept_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("session bus")
            << QByteArray("DBUS_SESSION_BUS_ADDRESS") << QByteArray("unix:path=/nowhere/bus");
        QTest::newRow("accessibility bus")
            << QByteArray("AT_SPI_BUS_ADDRESS") << QByteArray("unix:path=/nowhere/a11y");
        QTest::newRow("accessibility off")
            << QByteArray("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") << QByteArray("");
    }
    void theEnvironmentsOwnChoicesAreKept() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        qputenv(variable.constData(), value);
        prepareScreenReaderBus();
        QCOMPARE(qgetenv(variable.constData()), value);
        if (variable == "AT_SPI_BUS_ADDRESS")
            QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    }
};

QTEST_GUILESS_MAIN(TestScreenReaderBus)
#include "tst_screenreaderbus.moc"
