#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace scrivala {

// The states a TCP client control reports, by number.
enum TcpClientStateNumber : int16_t {
    kTcpClosed = 0,
    kTcpOpen = 1,
    kTcpListening = 2,
    kTcpConnectionPending = 3,
    kTcpResolvingHost = 4,
    kTcpHostResolved = 5,
    kTcpConnecting = 6,
    kTcpConnected = 7,
    kTcpClosing = 8,
    kTcpError = 9,
};

// The state number for a socket in `state` whose last error since it was last
// closed or connected is `error`. An error other than the peer closing holds the
// state at kTcpError, and the peer closing holds it at kTcpClosing, until the
// connection is closed or connected again. A client never reports
// kTcpConnectionPending, and the resolved host is at once being connected to, so
// kTcpHostResolved never shows either.
int16_t TcpClientState(QAbstractSocket::SocketState state, std::optional<QAbstractSocket::SocketError> error);

// A TCP client over one connection at a time: set the remote host and port,
// connect (the connection is made while events are processed), read the state
// by number, send text, see whether the peer's side has acknowledged it, and take
// the text that arrived when DataArrival says so.
class TcpClientControl : public QObject {
    Q_OBJECT

public:
    explicit TcpClientControl(QObject* parent = nullptr);
    ~TcpClientControl() override;

    // At most `bytes` of what arrives on one connection are taken. A byte more
    // ends the connection at once, as Reset does; the text up to the limit still
    // arrives. Nor does more than the limit wait at a time: while the owner is
    // busy with an arrival (a message box open), reading stops once that much
    // waits, and what came meanwhile is the next arrival.
    void ReceiveLimit(qint64 bytes);

    const std::string& RemoteHost() const { return remoteHost_; }
    void RemoteHost(std::string host) { remoteHost_ = std::move(host); }
    uint16_t RemotePort() const { return remotePort_; }
    void RemotePort(uint16_t port) { remotePort_ = port; }

    int16_t State() const;
    // Drops whatever connection there is and starts connecting to the remote host
    // and port. A host text holding a NUL names no host: the state is kTcpError.
    void Connect();
    // Closes the connection. Text already handed to a connected socket still goes
    // out (the state is kTcpClosing meanwhile); an unfinished connect is given up.
    void Close();
    // Drops the connection at once, and with it whatever it still had to send.
    void Reset();
    // Hands `data` to the connection in one piece; false when not connected.
    bool SendData(std::string_view data);
    // True once the peer's side has acknowledged every byte handed to SendData:
    // none waits in this control or in the system's send queue. A connection the
    // peer closed counts as it stood then; any other end of it delivers nothing more.
    bool Delivered() const;
    // The text that arrived and was not taken yet.
    std::string GetData();

signals:
    // Text arrived; `bytesTotal` is how much is waiting.
    void DataArrival(int32_t bytesTotal);

private:
    void ReadArrivals();
    // Moves what the socket holds into arrived_, up to the limit.
    void TakeArrived();
    bool AllAcknowledged() const;
    void ReleaseWatch();

    QTcpSocket socket_;
    std::optional<QAbstractSocket::SocketError> error_;
    std::string remoteHost_;
    uint16_t remotePort_ = 0;
    qint64 receiveLimit_ = std::numeric_limits<qint64>::max();
    // What this connection brought so far, and the part of it not taken yet.
    qint64 received_ = 0;
    QByteArray arrived_;
    bool deliveredWhenPeerClosed_ = false;
    // A second descriptor of the connection, so that its send queue can still be
    // read when the socket closes its own on the peer's close. Released when the
    // socket closes, so that it does not hold the connection open.
    int watch_ = -1;
};

} // namespace scrivala
