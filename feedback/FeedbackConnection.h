#pragma once

// One client of the feedback server. It splits what arrives into the five messages,
// answers a version check, hands the request to the writer when the client closes
// the connection, and drops the connection when the client sends something
// malformed, stays silent too long or keeps it open too long. A dropped connection
// costs the other clients nothing.
//
// It reads its socket itself rather than through QTcpSocket, which takes a reset
// for the end of the stream: a client that died in the middle of its last message
// would look like one that sent it whole.

#include "feedback/MessageSplitter.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <string_view>

class QElapsedTimer;

namespace scrivala {

struct ServerSettings;
class SubmissionWriter;

class FeedbackConnection : public QObject {
    Q_OBJECT

public:
    // Takes over the connected socket `descriptor` and closes it when done.
    // `settings`, `writer` and `clock` must outlive the connection.
    FeedbackConnection(int descriptor, const ServerSettings& settings, SubmissionWriter& writer,
                       const QElapsedTimer& clock, QObject* parent = nullptr);
    ~FeedbackConnection() override;

    // The peer of a connected socket as the log names it: address and port.
    static QString Peer(int descriptor);

private:
    void readArrived();
    void ended(bool reset, const QString& why);
    void drop(const QString& reason);
    void finish();
    void answerVersionCheck();
    void send(std::string_view bytes);

    int descriptor_;
    QSocketNotifier readable_;
    const ServerSettings& settings_;
    SubmissionWriter& writer_;
    const QElapsedTimer& clock_;
    MessageSplitter splitter_;
    QTimer idleTimer_;
    QTimer lifeTimer_;
    QString peer_;
    bool answered_ = false;
    bool finished_ = false;
};

} // namespace scrivala
