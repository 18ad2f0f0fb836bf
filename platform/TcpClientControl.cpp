#include "platform/TcpClientControl.h"

#include "platform/QtText8.h"

#include <QPointer>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace scrivala {

int16_t TcpClientState(QAbstractSocket::SocketState state, std::optional<QAbstractSocket::SocketError> error)
{
    if (error)
        return *error == QAbstractSocket::RemoteHostClosedError ? kTcpClosing : kTcpError;
    switch (state) {
    case QAbstractSocket::UnconnectedState:
        return kTcpClosed;
    case QAbstractSocket::HostLookupState:
        return kTcpResolvingHost;
    case QAbstractSocket::ConnectingState:
        return kTcpConnecting;
    case QAbstractSocket::ConnectedState:
        return kTcpConnected;
    case QAbstractSocket::BoundState:
        return kTcpOpen;
    case QAbstractSocket::ListeningState:
        return kTcpListening;
    case QAbstractSocket::ClosingState:
        return kTcpClosing;
    }
    return kTcpError;
}

TcpClientControl::TcpClientControl(QObject* parent)
    : QObject(parent)
{
    connect(&socket_, &QAbstractSocket::connected, this, [this] {
        ReleaseWatch();
        watch_ = ::fcntl(static_cast<int>(socket_.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    });
    connect(&socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // By the time the peer's close is reported the socket has given up its
        // descriptor; the watch still tells what the peer had acknowledged.
        if (error == QAbstractSocket::RemoteHostClosedError && !error_)
            deliveredWhenPeerClosed_ = AllAcknowledged();
        error_ = error;
    });
    connect(&socket_, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            ReleaseWatch();
    });
    connect(&socket_, &QIODevice::readyRead, this, &TcpClientControl::ReadArrivals);
}

TcpClientControl::~TcpClientControl()
{
    socket_.abort();
    ReleaseWatch();
}

void TcpClientControl::ReleaseWatch()
{
    if (watch_ != -1)
        ::close(std::exchange(watch_, -1));
}

int16_t TcpClientControl::State() const
{
    return TcpClientState(socket_.state(), error_);
}

void TcpClientControl::ReceiveLimit(qint64 bytes)
{
    receiveLimit_ = std::max<qint64>(bytes, 0);
    // One byte more than the limit is enough to see that a peer goes past it.
    socket_.setReadBufferSize(receiveLimit_ < std::numeric_limits<qint64>::max() ? receiveLimit_ + 1 : 0);
}

void TcpClientControl::Connect()
{
    socket_.abort();
    ReleaseWatch();
    error_.reset();
    received_ = 0;
    arrived_.clear();
    deliveredWhenPeerClosed_ = false;
    // The resolver reads a name up to its first NUL, which would connect to the
    // host named by the text before it: such a text names no host.
    if (remoteHost_.find('\0') != std::string::npos) {
        error_ = QAbstractSocket::HostNotFoundError;
        return;
    }
    socket_.connectToHost(Text8ToQt(remoteHost_), remotePort_);
}

void TcpClientControl::Close()
{
    error_.reset();
    if (socket_.state() == QAbstractSocket::ConnectedState) {
        socket_.disconnectFromHost();
    } else {
        socket_.abort();
        ReleaseWatch();
    }
}

void TcpClientControl::Reset()
{
    // Closing with a linger time of nothing resets the connection: the system
    // drops what it still had to send instead of sending it after the close.
    if (watch_ != -1) {
        const linger atOnce { 1, 0 };
        ::setsockopt(watch_, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    }
    socket_.abort();
    ReleaseWatch();
}

bool TcpClientControl::SendData(std::string_view data)
{
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return false;
    const auto size = static_cast<qint64>(data.size());
    if (socket_.write(data.data(), size) != size)
        return false;
    socket_.flush();
    return true;
}

bool TcpClientControl::AllAcknowledged() const
{
    if (socket_.bytesToWrite() > 0)
        return false;
    // The system's send queue holds what was not sent yet and what the peer has
    // not acknowledged.
    int queued = 0;
    return watch_ != -1 && ::ioctl(watch_, SIOCOUTQ, &queued) == 0 && queued == 0;
}

bool TcpClientControl::Delivered() const
{
    if (error_)
        return *error_ == QAbstractSocket::RemoteHostClosedError && deliveredWhenPeerClosed_;
    return socket_.state() == QAbstractSocket::ConnectedState && AllAcknowledged();
}

void TcpClientControl::TakeArrived()
{
    const qint64 waiting = socket_.bytesAvailable();
    if (waiting <= 0)
        return;
    const qint64 room = receiveLimit_ - received_;
    const QByteArray data = socket_.read(std::min(waiting, room));
    received_ += data.size();
    arrived_ += data;
    if (waiting > room)
        Reset();
}

void TcpClientControl::ReadArrivals()
{
    const QPointer<TcpClientControl> self(this);
    TakeArrived();
    // The socket does not report again what came while the owner was busy with
    // an arrival: once the owner has taken it, that is the next arrival.
    while (!arrived_.isEmpty()) {
        emit DataArrival(static_cast<int32_t>(std::min<qint64>(arrived_.size(), std::numeric_limits<int32_t>::max())));
        if (!self || !arrived_.isEmpty())
            return;
        TakeArrived();
    }
}

std::string TcpClientControl::GetData()
{
    TakeArrived();
    const QByteArray data = std::exchange(arrived_, {});
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

} // namespace scrivala
