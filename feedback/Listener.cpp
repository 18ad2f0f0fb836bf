/*
 * Wraps a raw non-blocking listening socket so that the server decides when to take each
 * connection. Listen binds and listens, then a socket notifier emits `waiting` while connections
 * sit in the queue, and Watch turns that signal on or off. The server calls Accept for each
 * connection it takes. Address and Port read back what the system bound, which tells the port
 * chosen when 0 was asked for. Close drops the notifier before the descriptor, and the destructor
 * calls it.
 */
#include "feedback/Listener.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scrivala {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Listener::Listener(QObject* parent) : QObject(parent)
{
}

Listener::~Listener()
{
    Close();
}

QString Listener::Listen(const QHostAddress& address, uint16_t port, int backlog)
{
    // sockaddr_storage fits either family; `length` tells bind which one was filled.
    sockaddr_storage where{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(where);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        v4.sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof v4;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(where);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6.sin6_addr, bytes.c, sizeof bytes.c);
        // A scope given as an interface name rather than a number converts to 0.
        v6.sin6_scope_id = address.scopeId().toUInt();
        length = sizeof v6;
    } else {
        return QStringLiteral("%1 is not an IP address").arg(address.toString());
    }

    // Non-blocking so that Accept returns EAGAIN on an empty queue instead of waiting;
    // close-on-exec so that child processes do not inherit the socket.
    const int descriptor = ::socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return systemError();
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The system stamps what arrives with its receive time only while some socket
    // asks for it: asked here, the first bytes of a connection carry it too.
    ::setsockopt(descriptor, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&where), length) != 0
        || ::listen(descriptor, backlog) != 0) {
        // Read before close, which may overwrite errno.
        const QString why = systemError();
        ::close(descriptor);
        return why;
    }
    descriptor_ = descriptor;
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Listener::waiting);
    return {};
}

QHostAddress Listener::Address() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    // QHostAddress takes the family from the sockaddr itself.
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

uint16_t Listener::Port() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

void Listener::Watch(bool on)
{
    if (notifier_)
        notifier_->setEnabled(on);
}

int Listener::Accept()
{
    // Without a socket it fails the way accept does on a bad descriptor.
    if (descriptor_ < 0) {
        errno = EBADF;
        return -1;
    }
    // Accepted connections get the same flags; the peer address is not asked for.
    return ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

void Listener::SetBacklog(int backlog)
{
    if (descriptor_ >= 0)
        ::listen(descriptor_, backlog);
}

void Listener::Close()
{
    // The notifier goes first, so it never watches a closed descriptor.
    notifier_.reset();
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace scrivala
