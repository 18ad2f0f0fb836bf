#pragma once

// Watches the connections that wait their turn or for memory, without reading
// them. It notes when their data arrives, so that the pauses between the client's
// messages are known when the connection is read later, and tells which have been
// closed or reset by their clients: one that waits its turn is then read at once,
// since it holds a whole request and takes the place of nobody who is still sending.

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace scrivala {

class FeedbackConnection;

class CloseWatch : public QObject {
    Q_OBJECT

public:
    explicit CloseWatch(QObject* parent = nullptr);
    ~CloseWatch() override;

    void Add(FeedbackConnection* connection);
    void Remove(FeedbackConnection* connection);

signals:
    void closed(FeedbackConnection* connection);

private:
    void report();

    int epoll_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace scrivala
