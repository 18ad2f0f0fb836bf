#include "feedback/FeedbackConnection.h"

#include "feedback/ServerSettings.h"
#include "feedback/SubmissionWriter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTcpSocket>

namespace scrivala {

namespace {

// Qt reads the socket in pieces of at most this size, so a flood costs little
// memory before the size limit drops it.
constexpr qint64 kReadBufferBytes = 64 * 1024;

} // namespace

FeedbackConnection::FeedbackConnection(QTcpSocket* socket, const ServerSettings& settings, SubmissionWriter& writer,
                                       const QElapsedTimer& clock, QObject* parent)
    : QObject(parent),
      socket_(socket),
      settings_(settings),
      writer_(writer),
      clock_(clock),
      splitter_(settings.pause, settings.maxMessageBytes),
      peer_(socket->peerAddress().toString() + " port " + QString::number(socket->peerPort()))
{
    socket_->setParent(this);
    socket_->setReadBufferSize(kReadBufferBytes);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this, &FeedbackConnection::readArrived);
    connect(socket_, &QTcpSocket::disconnected, this, &FeedbackConnection::peerClosed);

    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(settings.idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { drop(QStringLiteral("silent too long")); });
    idleTimer_.start();
    lifeTimer_.setSingleShot(true);
    lifeTimer_.setInterval(settings.connectionTimeout);
    connect(&lifeTimer_, &QTimer::timeout, this, [this] { drop(QStringLiteral("open too long")); });
    lifeTimer_.start();
}

void FeedbackConnection::readArrived()
{
    if (finished_)
        return;
    idleTimer_.start();
    const QByteArray bytes = socket_->readAll();
    if (!splitter_.Read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        std::chrono::milliseconds(clock_.elapsed()))) {
        drop(QString::fromLatin1(SplitErrorText(splitter_.Error())));
        return;
    }
    if (!answered_ && splitter_.Type() == kTypeVersionCheck)
        answerVersionCheck();
}

void FeedbackConnection::peerClosed()
{
    if (finished_)
        return;
    // Whatever Qt read before it saw the end still counts.
    readArrived();
    if (finished_)
        return;
    if (socket_->error() != QAbstractSocket::RemoteHostClosedError) {
        // A reset may have cut the last message short.
        drop(QStringLiteral("connection broken: ") + socket_->errorString());
        return;
    }
    if (std::optional<Submission> submission = splitter_.End()) {
        qInfo().noquote() << "request" << QString::fromStdString(submission->type) << "from" << peer_;
        writer_.Post(std::move(*submission));
    } else {
        qInfo().noquote() << "dropped" << peer_ << "- closed before message" << kMessageCount;
    }
    finish();
}

void FeedbackConnection::drop(const QString& reason)
{
    if (finished_)
        return;
    qInfo().noquote() << "dropped" << peer_ << "-" << reason;
    finish();
}

void FeedbackConnection::finish()
{
    finished_ = true;
    idleTimer_.stop();
    lifeTimer_.stop();
    socket_->abort();
    deleteLater();
}

// The two answers go in sends of their own, a moment apart, because the client
// takes each arrival as one answer.
void FeedbackConnection::answerVersionCheck()
{
    answered_ = true;
    socket_->write(QByteArray::fromStdString(ComposeVersionAnswer(settings_.currentVersion)));
    if (settings_.serverMessage.empty())
        return;
    QTimer::singleShot(settings_.answerGap, this, [this] {
        if (!finished_)
            socket_->write(QByteArray::fromStdString(ComposeServerMessage(settings_.serverMessage)));
    });
}

} // namespace scrivala
