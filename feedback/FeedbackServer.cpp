#include "feedback/FeedbackServer.h"

#include "feedback/FeedbackConnection.h"

#include <QDebug>
#include <QTimer>

#include <unistd.h>

#include <utility>

namespace scrivala {

namespace {

// Many clients may knock at once; the system caps this at its own limit.
constexpr int kListenBacklog = 1024;

// QTcpServer stops accepting after some failures to accept (out of memory, say);
// the connections that close meanwhile give back what was short.
constexpr std::chrono::milliseconds kAcceptRetry{100};

} // namespace

FeedbackServer::FeedbackServer(ServerSettings settings, SubmissionWriter& writer, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), writer_(writer)
{
    clock_.start();
    server_.setListenBacklogSize(kListenBacklog);
    server_.onAccepted = [this](int descriptor) { accept(descriptor); };
    connect(&server_, &QTcpServer::acceptError, this, [this] {
        qWarning().noquote() << "cannot accept a connection:" << server_.errorString();
        QTimer::singleShot(kAcceptRetry, this, [this] { server_.resumeAccepting(); });
    });
}

FeedbackServer::~FeedbackServer()
{
    // The connections refer to the settings and the clock: they go first.
    qDeleteAll(findChildren<FeedbackConnection*>(Qt::FindDirectChildrenOnly));
}

QString FeedbackServer::Listen()
{
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(settings_.listen)))
        return QStringLiteral("\"%1\" is not an IP address").arg(QString::fromStdString(settings_.listen));
    if (!server_.listen(address, settings_.port))
        return QStringLiteral("cannot listen on %1 port %2: %3")
            .arg(address.toString())
            .arg(settings_.port)
            .arg(server_.errorString());
    return {};
}

void FeedbackServer::accept(int descriptor)
{
    if (connections_ >= settings_.maxConnections) {
        qInfo().noquote() << "refused" << FeedbackConnection::Peer(descriptor) << "- too many connections";
        ::close(descriptor);
        return;
    }
    ++connections_;
    auto* connection = new FeedbackConnection(descriptor, settings_, writer_, clock_, this);
    connect(connection, &QObject::destroyed, this, [this] { --connections_; });
}

void DescriptorListener::incomingConnection(qintptr descriptor)
{
    if (onAccepted)
        onAccepted(static_cast<int>(descriptor));
    else
        ::close(static_cast<int>(descriptor));
}

} // namespace scrivala
