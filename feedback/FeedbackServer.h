#pragma once

// The feedback server: takes the requests of the editor's feedback window on a TCP
// port, one FeedbackConnection per client, at most `maxConnections` at once.

#include "feedback/ServerSettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

namespace scrivala {

class SubmissionWriter;

// Hands on each accepted socket as its bare descriptor: the connections read their
// sockets themselves.
class DescriptorListener : public QTcpServer {
public:
    std::function<void(int)> onAccepted;

protected:
    void incomingConnection(qintptr descriptor) override;
};

class FeedbackServer : public QObject {
    Q_OBJECT

public:
    // `writer` must outlive the server.
    FeedbackServer(ServerSettings settings, SubmissionWriter& writer, QObject* parent = nullptr);
    ~FeedbackServer() override;

    // Starts listening on the address and port of the settings. Returns why it
    // cannot, or an empty text.
    QString Listen();
    QHostAddress Address() const { return server_.serverAddress(); }
    uint16_t Port() const { return server_.serverPort(); }

private:
    void accept(int descriptor);

    ServerSettings settings_;
    SubmissionWriter& writer_;
    DescriptorListener server_;
    QElapsedTimer clock_;
    int32_t connections_ = 0;
};

} // namespace scrivala
