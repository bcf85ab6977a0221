// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/busprobe.h"
#include "panel/a11y/screenreaderbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Checks how a D-Bus session bus is looked for, and what is put in the environment when there is
// none. The tests steer the code through these process-wide variables and through files planted in
// temporary folders, so the variables are saved once, cleared and redirected before a test or data
// row, and put back at the end. One test plants a single candidate per row and asks whether it
// counts as a bus. The others run the preparation step and read the variables back, and one of
// them also opens a real connection to see it refused.
constexpr const char* BUS_VARIABLES[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH",
                                         "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};

// A unix socket bound at `path`, as a bus daemon leaves its address.
bool bindSocket(const QString& path) {
    // A failed call gives -1, on which bind fails too, so the caller sees false.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The encoded path has to fit in sun_path together with its closing null, 108 bytes on Linux,
    // so the folders above it need short names.
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    // Binding is what creates the socket file; nothing ever listens on it, so a lookup that finds
    // it goes by the file and not by an answer.
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket); // the name stays in the folder
    return bound;
}

// A small shell script at `path`, with `permissions`.
void writeFile(const QString& path, QFile::Permissions permissions) {
    // A QVERIFY that fails in here records the failure but returns from this helper only; the
    // calling test carries on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 1\n");
    file.close();
    // Permissions come last because some callers ask for a file without write access, which could
    // not be opened for writing afterwards.
    QVERIFY(file.setPermissions(permissions));
}

using namespace std::chrono_literals;

// A bus socket that never answers: a unix socket listening at `name` (an
// abstract name when it begins with '@') that never accepts, that has its
// queue full, or that accepts each connection and never says a word.
class SilentListener {
public:
    enum Kind { NeverAccepts, QueueFull, NeverSpeaks };

    SilentListener(const QByteArray& name, Kind kind)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        socklen_t length = sizeof address;
        if (name.startsWith('@')) { // abstract: a zero byte, then the name
            address.sun_path[0] = '\0';
            length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
        }
        m_ready = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                  ::listen(m_fd, kind == QueueFull ? 0 : 8) == 0;
        if (kind == QueueFull) {
            for (int i = 0; i < 64; ++i) { // until the listener takes no more
                const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                m_held.push_back(client);
                if (::connect(client, reinterpret_cast<sockaddr*>(&address), length) != 0)
                    break;
            }
        }
        if (kind == NeverSpeaks)
            m_taker = std::thread([this] {
                for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0;)
                    m_taken.push_back(client);
            });
    }
    ~SilentListener() {
        ::shutdown(m_fd, SHUT_RDWR); // ends the accepting
        if (m_taker.joinable())
            m_taker.join();
        for (int fd : m_held)
            ::close(fd);
        for (int fd : m_taken)
            ::close(fd);
        ::close(m_fd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool ready() const { return m_ready; }

private:
    int m_fd;
    bool m_ready = false;
    std::vector<int> m_held, m_taken;
    std::thread m_taker;
};

// The accessibility bus launcher as the toolkit asks it: it says where the
// accessibility bus is. It answers from a thread of its own, as the
// launcher is a process of its own: the program asks it while its main
// thread waits.
class FakeLauncher : public QDBusVirtualObject {
public:
    FakeLauncher(const QString& session, QString address)
        : m_bus(QDBusConnection::connectToBus(session, QStringLiteral("launcher"))),
          m_address(std::move(address)) {
        m_thread.start();
        moveToThread(&m_thread);
        m_ready = m_bus.registerVirtualObject(PATH, this) &&
                  m_bus.registerService(QStringLiteral("org.a11y.Bus"));
    }
    ~FakeLauncher() override {
        m_bus.unregisterService(QStringLiteral("org.a11y.Bus"));
        m_bus.unregisterObject(PATH);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("launcher"));
    }

    bool ready() const { return m_ready; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        if (message.member() != QStringLiteral("GetAddress"))
            return false;
        bus.send(message.createReply(m_address));
        return true;
    }

private:
    inline static const QString PATH = QStringLiteral("/org/a11y/bus");
    QDBusConnection m_bus;
    QString m_address;
    QThread m_thread;
    bool m_ready = false;
};

} // namespace

// Each case runs in a folder of its own: `runtime` is the runtime folder,
// `tools` the helper's own folder and `onPath` a folder on PATH.
class TestScreenReaderBus : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_runtime, m_tools, m_onPath;
    // Holds only the variables that were set at the start; one that is missing here is left unset
    // at the end.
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
        // The row's name becomes a folder, so the row "user bus socket" gets its runtime folder at
        // "user bus socket/runtime" and never meets a file planted by another row.
        const QString dir = m_folder.filePath(QTest::currentDataTag());
        m_runtime = dir + "/runtime";
        m_tools = dir + "/tools";
        m_onPath = dir + "/bin";
        for (const QString& folder : {m_runtime, m_tools, m_onPath})
            QVERIFY(QDir().mkpath(folder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        // Replacing PATH hides a helper installed on the machine, and the second entry makes the
        // search cope with a folder that does not exist.
        qputenv("PATH", QFile::encodeName(m_onPath + ":/nowhere"));
    }

    void cleanupTestCase() {
        // Everything is cleared first, so a variable that only the tests set does not outlive
        // them.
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
        // Folders normally carry execute permission, so a check of that bit alone would take this
        // one for a program.
        QTest::newRow("helper a folder") << false;
    }
    // The row's name selects what is planted; "nothing" matches no branch and leaves the bare
    // surroundings made by init().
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

    // A bus is asked as D-Bus asks it, entry by entry, and given up once it
    // has taken the connection and said nothing for as long as asked. Run
    // under dbus-run-session: the bus daemon is the session's.
    void aBusIsAskedNoLongerThanAsked_data() {
        QTest::addColumn<QString>("address"); // "%1" is the case's folder
        QTest::addColumn<int>("listening");   // SilentListener::Kind, or -1 for none
        QTest::addColumn<int>("answer");
        const int none = -1, answers = int(BusAnswer::Answers), silent = int(BusAnswer::Silent);
        QTest::newRow("a bus daemon") << "session" << none << answers;
        QTest::newRow("a socket that never accepts")
            << "unix:path=%1/bus" << int(SilentListener::NeverAccepts) << silent;
        QTest::newRow("a socket whose queue is full")
            << "unix:path=%1/bus" << int(SilentListener::QueueFull) << silent;
        QTest::newRow("a socket that accepts and never speaks")
            << "unix:path=%1/bus,guid=0123" << int(SilentListener::NeverSpeaks) << silent;
        QTest::newRow("an abstract socket that never accepts")
            << "unix:abstract=%1/bus" << int(SilentListener::NeverAccepts) << silent;
        QTest::newRow("its path escaped")
            << "unix:path=%1%2fbus" << int(SilentListener::NeverAccepts) << silent;
        QTest::newRow("no socket") << "unix:path=%1/bus" << none << answers;
        QTest::newRow("a silent socket after a missing one")
            << "unix:path=%1/none;unix:path=%1/bus" << int(SilentListener::NeverSpeaks) << silent;
        QTest::newRow("a bus daemon after a missing socket")
            << "unix:path=%1/none;session" << none << answers;
        QTest::newRow("a TCP address: D-Bus's to try")
            << "tcp:host=localhost,port=1" << none << int(BusAnswer::Unprobed);
        QTest::newRow("a silent socket behind an address D-Bus tries first")
            << "autolaunch:;unix:path=%1/bus" << int(SilentListener::NeverSpeaks)
            << int(BusAnswer::Unprobed);
    }
    void aBusIsAskedNoLongerThanAsked() {
        QFETCH(QString, address);
        QFETCH(int, listening);
        QFETCH(int, answer);
        const QString folder = m_folder.filePath(QTest::currentDataTag());
        address.replace("session", m_saved.value("DBUS_SESSION_BUS_ADDRESS"));
        if (address.contains("abstract"))
            address = address.arg(QStringLiteral("vm-test-%1").arg(getpid()));
        else
            address = address.arg(folder);
        std::unique_ptr<SilentListener> bus;
        if (listening >= 0) {
            const QByteArray name = QFile::encodeName(
                address.contains("abstract") ? QStringLiteral("@vm-test-%1/bus").arg(getpid())
                                             : folder + "/bus");
            bus = std::make_unique<SilentListener>(name, SilentListener::Kind(listening));
            QVERIFY(bus->ready());
        }
        QCOMPARE(int(askBus(address.toStdString(), 200ms)), answer);
    }

    // A bus that takes the connection and says nothing is left out, and the
    // program says so; one that answers is kept. (Row names have no comma:
    // they name the case's folder, which goes into bus addresses.)
    void aBusThatDoesNotAnswerIsLeftOut_data() {
        QTest::addColumn<QByteArray>("variable"); // where the program finds the bus
        QTest::addColumn<bool>("silent");
        QTest::newRow("silent session bus") << QByteArray("DBUS_SESSION_BUS_ADDRESS") << true;
        QTest::newRow("answering session bus") << QByteArray("DBUS_SESSION_BUS_ADDRESS") << false;
        QTest::newRow("silent user bus socket") << QByteArray("XDG_RUNTIME_DIR") << true;
        QTest::newRow("silent accessibility bus") << QByteArray("AT_SPI_BUS_ADDRESS") << true;
        QTest::newRow("answering accessibility bus") << QByteArray("AT_SPI_BUS_ADDRESS") << false;
    }
    void aBusThatDoesNotAnswerIsLeftOut() {
        QFETCH(QByteArray, variable);
        QFETCH(bool, silent);
        const QString path = variable == "XDG_RUNTIME_DIR" ? m_runtime + "/bus" : m_tools + "/bus";
        const SilentListener bus(QFile::encodeName(path), SilentListener::NeverSpeaks);
        QVERIFY(bus.ready());
        const QByteArray address = silent ? "unix:path=" + QFile::encodeName(path)
                                          : m_saved.value("DBUS_SESSION_BUS_ADDRESS");
        if (variable != "XDG_RUNTIME_DIR")
            qputenv(variable.constData(), address);
        QCOMPARE(prepareScreenReaderBus(QFile::encodeName(m_tools).toStdString(), 200ms), silent);
        if (variable == "AT_SPI_BUS_ADDRESS") {
            QCOMPARE(qgetenv("AT_SPI_BUS_ADDRESS"), silent ? QByteArray() : address);
            // Left out, it is asked of the session bus, and here there is none.
            QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"),
                     silent ? QByteArray(NO_SESSION_BUS) : QByteArray());
        } else {
            QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"),
                     silent ? QByteArray(NO_SESSION_BUS) : address);
        }
    }

    // The accessibility bus the session bus's launcher names is asked too,
    // and named as none when it says nothing; the launcher is never started
    // for the asking.
    void aSilentAccessibilityBusTheLauncherNamesIsLeftOut_data() {
        QTest::addColumn<QString>("launcher"); // where it says the bus is
        QTest::addColumn<bool>("silent");
        QTest::newRow("silent") << "silent" << true;
        QTest::newRow("answering") << "session" << false;
        QTest::newRow("no launcher") << "" << false;
    }
    void aSilentAccessibilityBusTheLauncherNamesIsLeftOut() {
        QFETCH(QString, launcher);
        QFETCH(bool, silent);
        const QString session = m_saved.value("DBUS_SESSION_BUS_ADDRESS");
        const SilentListener bus(QFile::encodeName(m_tools + "/a11y"), SilentListener::NeverSpeaks);
        QVERIFY(bus.ready());
        std::unique_ptr<FakeLauncher> fake;
        if (!launcher.isEmpty()) {
            fake = std::make_unique<FakeLauncher>(
                session, launcher == "silent" ? "unix:path=" + m_tools + "/a11y" : session);
            QVERIFY(fake->ready());
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", session.toUtf8());
        QCOMPARE(prepareScreenReaderBus(QFile::encodeName(m_tools).toStdString(), 500ms), silent);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), session.toUtf8());
        QCOMPARE(qgetenv("AT_SPI_BUS_ADDRESS"), silent ? QByteArray(NO_SESSION_BUS) : QByteArray());
        if (launcher.isEmpty()) {
            const auto look = QDBusConnection::connectToBus(session, QStringLiteral("look"));
            QVERIFY(!look.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")));
            QDBusConnection::disconnectFromBus(QStringLiteral("look"));
        }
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
        // A given accessibility bus is enough by itself: the session address must not be filled in
        // with NO_SESSION_BUS.
        if (variable == "AT_SPI_BUS_ADDRESS")
            QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    }
};

QTEST_GUILESS_MAIN(TestScreenReaderBus)
#include "tst_screenreaderbus.moc"
