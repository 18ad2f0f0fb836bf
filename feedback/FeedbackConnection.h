#pragma once

// One client of the feedback server. It splits what arrives into the five messages,
// answers a version check, hands a complete request to the writer, and drops the
// connection when the client sends something malformed, stays silent too long or
// keeps it open too long. A dropped connection costs the other clients nothing.

#include "feedback/MessageSplitter.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QElapsedTimer;
class QTcpSocket;

namespace scrivala {

struct ServerSettings;
class SubmissionWriter;

class FeedbackConnection : public QObject {
    Q_OBJECT

public:
    // Takes over `socket`. `settings`, `writer` and `clock` must outlive the connection.
    FeedbackConnection(QTcpSocket* socket, const ServerSettings& settings, SubmissionWriter& writer,
                       const QElapsedTimer& clock, QObject* parent = nullptr);

private:
    void readArrived();
    void peerClosed();
    void drop(const QString& reason);
    void finish();
    void answerVersionCheck();

    QTcpSocket* socket_;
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
