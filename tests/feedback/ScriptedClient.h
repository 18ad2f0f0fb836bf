#pragma once

// A feedback client for the server tests: connects to the server, sends its steps,
// each after its own delay, and records what comes back and who closed the
// connection.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpSocket>

#include <chrono>
#include <vector>

namespace scrivala {

struct Submission;

class ScriptedClient : public QObject {
    Q_OBJECT

public:
    struct Step {
        std::chrono::milliseconds delay; // after the connection is made or the step before
        QByteArray bytes;
    };

    // `closeAtEnd` false leaves the connection open after the last step.
    ScriptedClient(uint16_t port, std::vector<Step> steps, bool closeAtEnd = true, QObject* parent = nullptr);

    // The five messages of `request` with `pause` before each but the first, as the
    // editor sends them.
    static std::vector<Step> Messages(const Submission& request, std::chrono::milliseconds pause);

    // Connects from `address` (127.0.0.2, say) instead of the system's choice;
    // called before Start.
    void From(const QHostAddress& address) { from_ = address; }
    void Start();
    // Hands `bytes` to the connection now, as a step of its own.
    void Send(const QByteArray& bytes);
    void Close();
    // Ends the connection with a reset, as the system does for a client that dies
    // with data unread or aborts.
    void Reset();

    // Each arrival of data, as the client reads them.
    const QList<QByteArray>& Arrivals() const { return arrivals_; }
    bool Connected() const { return connected_; }
    bool Done() const { return done_; }
    // Every step has been handed to the connection.
    bool Sent() const { return next_ == steps_.size(); }
    bool ClosedByServer() const { return done_ && !closing_; }
    // Why the client could not open its socket (the system's limit of open files,
    // say), in which case it never connects and never sends; empty when it could.
    const QString& NoSocket() const { return noSocket_; }

private:
    void sendNext();
    void noteNoSocket();

    QTcpSocket socket_;
    uint16_t port_;
    QHostAddress from_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool closeAtEnd_;
    bool connected_ = false;
    bool closing_ = false;
    bool done_ = false;
    QList<QByteArray> arrivals_;
    QString noSocket_;
};

} // namespace scrivala
