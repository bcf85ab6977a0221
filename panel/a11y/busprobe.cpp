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

// A method call without arguments in little-endian D-Bus marshalling.
std::string methodCall(std::uint32_t serial, bool autoStart, std::string_view path,
                       std::string_view destination, std::string_view interface,
                       std::string_view member) {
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
    field(1, 'o', path);
    field(6, 's', destination);
    field(2, 's', interface);
    field(3, 's', member);
    // Little-endian, a method call, its flags (2: no service started for
    // it), version 1.
    std::string message{'l', '\1', autoStart ? '\0' : '\2', '\1'};
    appendU32(message, 0); // no body
    appendU32(message, serial);
    appendU32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    padTo8(message);
    return message;
}

// The first message of every connection to a bus.
std::string helloCall() {
    return methodCall(1, true, "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "org.freedesktop.DBus", "Hello");
}

// The accessibility bus launcher's answer to where the accessibility bus
// is, asked only of a launcher already there, as the toolkit asks it.
constexpr std::uint32_t GET_ADDRESS_SERIAL = 2;
std::string getAddressCall() {
    return methodCall(GET_ADDRESS_SERIAL, false, "/org/a11y/bus", "org.a11y.Bus", "org.a11y.Bus",
                      "GetAddress");
}

// Reads the messages a bus sends, as far as finding a reply needs.
class MessageReader {
public:
    explicit MessageReader(const std::string& bytes) : m_bytes(bytes) {}

    struct Reply {
        bool returned; // a return, not an error
        bool little;   // its byte order
        std::string body;
    };

    // The reply to call `serial` among the whole messages read. Empty while
    // it has not come whole, or when the bytes are no D-Bus messages.
    std::optional<Reply> replyTo(std::uint32_t serial) {
        size_t start = 0;
        while (m_bytes.size() - start >= 16) {
            m_start = start;
            m_little = m_bytes[start] == 'l';
            const std::uint32_t bodyLength = u32(4);
            const std::uint32_t fieldsLength = u32(12);
            const size_t fieldsEnd = 16 + size_t{fieldsLength};
            const size_t bodyStart = (fieldsEnd + 7) & ~size_t{7};
            if (fieldsLength > (1u << 26) || bodyLength > (1u << 26) ||
                m_bytes.size() - start < bodyStart + bodyLength)
                return std::nullopt;
            std::optional<std::uint32_t> replySerial;
            for (size_t at = 16; at < fieldsEnd;) {
                at = (at + 7) & ~size_t{7};
                if (at + 4 > fieldsEnd || byte(at + 1) != 1)
                    return std::nullopt;
                const char code = static_cast<char>(byte(at));
                const char type = static_cast<char>(byte(at + 2));
                at += 4;
                if (type == 'u') {
                    at = (at + 3) & ~size_t{3};
                    if (code == 5) // the serial of the call replied to
                        replySerial = u32(at);
                    at += 4;
                } else if (type == 's' || type == 'o') {
                    at = (at + 3) & ~size_t{3};
                    at += 4 + size_t{u32(at)} + 1;
                } else if (type == 'g') {
                    at += 1 + size_t{byte(at)} + 1;
                } else {
                    return std::nullopt;
                }
            }
            const auto kind = byte(1);
            if (replySerial == serial && (kind == 2 || kind == 3))
                return Reply{kind == 2, m_little, m_bytes.substr(start + bodyStart, bodyLength)};
            start += bodyStart + bodyLength;
        }
        return std::nullopt;
    }

    // The string a reply's body begins with, if it has one.
    static std::optional<std::string> stringIn(const Reply& reply) {
        MessageReader body(reply.body);
        body.m_little = reply.little;
        const std::uint32_t length = body.u32(0);
        if (reply.body.size() < 4 || length > reply.body.size() - 4)
            return std::nullopt;
        return reply.body.substr(4, length);
    }

private:
    unsigned byte(size_t offset) const {
        const size_t at = m_start + offset;
        return at < m_bytes.size() ? static_cast<unsigned char>(m_bytes[at]) : 0;
    }
    std::uint32_t u32(size_t offset) const {
        std::uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= std::uint32_t{byte(offset + (m_little ? i : 3 - i))} << (8 * i);
        return value;
    }

    const std::string& m_bytes;
    size_t m_start = 0;
    bool m_little = true;
};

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

// Asks the bus at socket `name`; with `accessibilityBus`, asks it too where
// the accessibility bus is, and leaves the address there (empty for none).
Outcome askSocket(const std::string& name, bool abstract, std::chrono::milliseconds limit,
                  std::string* accessibilityBus) {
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
    if (hello == Outcome::Silent)
        return hello;
    if (hello == Outcome::Refused || !accessibilityBus ||
        !sendAll(socket.fd(), getAddressCall(), deadline))
        return Outcome::Answers;
    // A launcher that does not answer in time leaves the address unknown.
    readAnswer(socket.fd(), deadline, read, [](const std::string& r) {
        return MessageReader(r).replyTo(GET_ADDRESS_SERIAL).has_value();
    });
    const auto reply = MessageReader(read).replyTo(GET_ADDRESS_SERIAL);
    if (reply && reply->returned)
        *accessibilityBus = MessageReader::stringIn(*reply).value_or(std::string());
    return Outcome::Answers;
}

} // namespace

BusAnswer askBus(std::string_view address, std::chrono::milliseconds limit,
                 std::string* accessibilityBus) {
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
        switch (askSocket(path ? *path : *abstract, !path, limit, accessibilityBus)) {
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
