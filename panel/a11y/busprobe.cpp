// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/a11y/busprobe.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An entry's value for `key` ("path" in "unix:path=/tmp/bus,guid=..."), its
// %-escapes undone, if it has one.
std::optional<std::string> valueOf(std::string_view entry, std::string_view key) {
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view pairs = entry.substr(colon + 1);
    while (!pairs.empty()) {
        const size_t comma = pairs.find(',');
        const std::string_view pair = pairs.substr(0, comma);
        pairs = comma == std::string_view::npos ? std::string_view() : pairs.substr(comma + 1);
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos || pair.substr(0, equals) != key)
            continue;
        std::string value;
        const std::string_view escaped = pair.substr(equals + 1);
        for (size_t i = 0; i < escaped.size(); ++i) {
            const int high = i + 2 < escaped.size() ? hexDigit(escaped[i + 1]) : -1;
            const int low = high >= 0 ? hexDigit(escaped[i + 2]) : -1;
            if (escaped[i] == '%' && low >= 0) {
                value += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                value += escaped[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

void appendU32(std::string& out, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
        out += static_cast<char>((value >> (8 * byte)) & 0xff);
}

void padTo8(std::string& out) {
    while (out.size() % 8 != 0)
        out += '\0';
}

// The bus's Hello call, the first message of every connection, in
// little-endian D-Bus marshalling.
std::string helloCall() {
    std::string fields; // the header fields, from an offset that is a multiple of 8
    const auto field = [&fields](char code, char type, std::string_view value) {
        padTo8(fields);
        fields += code;
        fields += '\1'; // the variant's signature: one type
        fields += type;
        fields += '\0';
        appendU32(fields, static_cast<std::uint32_t>(value.size()));
        fields += value;
        fields += '\0';
    };
    field(1, 'o', "/org/freedesktop/DBus");     // path
    field(6, 's', "org.freedesktop.DBus");      // destination
    field(2, 's', "org.freedesktop.DBus");      // interface
    field(3, 's', "Hello");                     // member
    std::string message{'l', '\1', '\0', '\1'}; // little-endian method call, version 1
    appendU32(message, 0);                      // no body
    appendU32(message, 1);                      // serial
    appendU32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    padTo8(message);
    return message;
}

// The authentication as the bus's own library begins it: the credentials
// byte, then EXTERNAL with the user id in hexadecimal digits of its decimal
// text; then, once the bus says OK, the Hello call.
std::string authentication() {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string uid;
    for (char digit : std::to_string(getuid())) {
        uid += HEX[(static_cast<unsigned char>(digit) >> 4) & 0xf];
        uid += HEX[static_cast<unsigned char>(digit) & 0xf];
    }
    return std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
}

// What asking one socket found.
enum class Outcome { Answers, Refused, Silent };

class Socket {
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits for `events` on `fd` until `deadline`; whether they came.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Sends all of `data` before `deadline`.
bool sendAll(int fd, std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data.remove_prefix(static_cast<size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until `enough` says the bytes read answer, the peer closes, or the
// deadline passes. Answers when the peer said something (or closed: a bus
// that ends the connection has answered).
Outcome readAnswer(int fd, Clock::time_point deadline, std::string& read,
                   bool (*enough)(const std::string&)) {
    char buffer[512];
    for (;;) {
        if (enough(read))
            return Outcome::Answers;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            read.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLIN, deadline))
                return Outcome::Silent;
        } else {
            return Outcome::Refused; // it hung up: D-Bus hears that at once too
        }
    }
}

Outcome askSocket(const std::string& name, bool abstract, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0; // an abstract name follows a zero byte
    if (name.size() + offset >= sizeof address.sun_path)
        return Outcome::Refused;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               name.size() + (abstract ? 0 : 1));
    const Socket socket;
    if (socket.fd() < 0)
        return Outcome::Refused;
    // A listener whose queue is full leaves the connection waiting (EAGAIN),
    // where D-Bus's own blocking connection would wait without a limit.
    while (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno == EINPROGRESS) {
            if (!waitFor(socket.fd(), POLLOUT, deadline))
                return Outcome::Silent;
            break;
        }
        if (errno != EAGAIN && errno != EINTR)
            return Outcome::Refused; // refused or missing: D-Bus fails at once too
        if (Clock::now() >= deadline)
            return Outcome::Silent;
        ::poll(nullptr, 0, 10);
    }
    std::string read;
    if (!sendAll(socket.fd(), authentication(), deadline))
        return Outcome::Silent;
    const Outcome said = readAnswer(socket.fd(), deadline, read, [](const std::string& r) {
        return r.find("\r\n") != std::string::npos;
    });
    if (said != Outcome::Answers || read.rfind("OK ", 0) != 0)
        return said == Outcome::Silent ? said : Outcome::Answers; // a refusal is an answer
    read.clear();
    if (!sendAll(socket.fd(), "BEGIN\r\n" + helloCall(), deadline))
        return Outcome::Silent;
    const Outcome hello = readAnswer(socket.fd(), deadline, read, [](const std::string& r) {
        return r.size() >= 16; // a message's fixed header
    });
    return hello == Outcome::Silent ? hello : Outcome::Answers;
}

} // namespace

BusAnswer askBus(std::string_view address, std::chrono::milliseconds limit) {
    // D-Bus tries the entries in turn until one connects, and waits on the
    // first that takes the connection and says nothing.
    while (!address.empty()) {
        const size_t semicolon = address.find(';');
        const std::string_view entry = address.substr(0, semicolon);
        address = semicolon == std::string_view::npos ? std::string_view()
                                                      : address.substr(semicolon + 1);
        const std::optional<std::string> path = valueOf(entry, "path");
        const std::optional<std::string> abstract = valueOf(entry, "abstract");
        if (entry.substr(0, 5) != "unix:" || (!path && !abstract))
            return BusAnswer::Unprobed;
        switch (askSocket(path ? *path : *abstract, !path, limit)) {
        case Outcome::Answers:
            return BusAnswer::Answers;
        case Outcome::Silent:
            return BusAnswer::Silent;
        case Outcome::Refused:
            break; // on to the next entry, as D-Bus goes
        }
    }
    return BusAnswer::Answers; // none took the connection: D-Bus fails at once
}
