#pragma once

// The feedback server's listening socket. The server takes each connection from
// the system's queue itself, and only when it can serve it: QTcpServer accepts in a
// loop until the queue is empty, while a server at its limit must leave the
// connections there, where TCP holds their clients back, until it has room.

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace scrivala {

class Listener : public QObject {
    Q_OBJECT

public:
    explicit Listener(QObject* parent = nullptr);
    ~Listener() override;

    // Listens on `address` and `port` (0 lets the system pick one) with room for
    // `backlog` connections in the system's queue. Returns why it cannot, or an
    // empty text.
    QString Listen(const QHostAddress& address, uint16_t port, int backlog);
    bool Listening() const { return descriptor_ >= 0; }
    QHostAddress Address() const;
    uint16_t Port() const;

    // While watching, `waiting` is emitted when connections wait in the queue.
    void Watch(bool on);
    // Takes the next connection of the queue: its descriptor, non-blocking; -1 with
    // errno set when none can be taken (EAGAIN when the queue is empty).
    int Accept();
    // How many connections the system keeps waiting; 0 keeps out new ones as long
    // as one waits.
    void SetBacklog(int backlog);
    // Stops listening; the system resets the connections still in the queue.
    void Close();

signals:
    void waiting();

private:
    int descriptor_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace scrivala
