#pragma once

// Tells which of the connections it watches have been closed or reset by their
// clients, without reading them: a connection that waits its turn unread is read at
// once when its client is done, since then it holds a whole request and takes the
// place of nobody who is still sending.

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
