#include "platform/TcpClientControl.h"

#include "platform/QtText8.h"

#include <algorithm>
#include <limits>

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
    connect(&socket_, &QAbstractSocket::errorOccurred, this,
        [this](QAbstractSocket::SocketError error) { error_ = error; });
    connect(&socket_, &QIODevice::readyRead, this, [this] {
        const auto waiting = std::min<qint64>(socket_.bytesAvailable(), std::numeric_limits<int32_t>::max());
        emit DataArrival(static_cast<int32_t>(waiting));
    });
}

TcpClientControl::~TcpClientControl()
{
    socket_.abort();
}

int16_t TcpClientControl::State() const
{
    return TcpClientState(socket_.state(), error_);
}

void TcpClientControl::Connect()
{
    socket_.abort();
    error_.reset();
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
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.disconnectFromHost();
    else
        socket_.abort();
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

std::string TcpClientControl::GetData()
{
    const QByteArray data = socket_.readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

} // namespace scrivala
