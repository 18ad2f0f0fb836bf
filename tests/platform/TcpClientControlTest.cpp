/*
 * Runs TcpClientControl against a QTcpServer listening on the loopback address in the same thread,
 * so every wait below is a QTest wait that keeps the event loop turning while both ends make
 * progress. TcpClientState turns a Qt socket state, and the last error if there is one, into the
 * control's state numbers; the other tests watch those numbers through State. Before each test the
 * fixture points the client at the server's port. connectClient then connects and hands back the
 * server's end, through which the tests write to the client, read what it sent, and close.
 */
#include "platform/TcpClientControl.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scrivala {
namespace {

using Socket = QAbstractSocket;

// A peer's orderly close reads as closing, not as an error, even though the socket is by then
// unconnected. Any other error gives the error state, even while the socket still says connected.
TEST(TcpClientState, MapsSocketStatesAndErrorsToStateNumbers)
{
    const struct {
        Socket::SocketState state;
        std::optional<Socket::SocketError> error;
        int16_t expected;
    } cases[] = {
        { Socket::UnconnectedState, std::nullopt, kTcpClosed },
        { Socket::BoundState, std::nullopt, kTcpOpen },
        { Socket::ListeningState, std::nullopt, kTcpListening },
        { Socket::HostLookupState, std::nullopt, kTcpResolvingHost },
        { Socket::ConnectingState, std::nullopt, kTcpConnecting },
        { Socket::ConnectedState, std::nullopt, kTcpConnected },
        { Socket::ClosingState, std::nullopt, kTcpClosing },
        { Socket::UnconnectedState, Socket::RemoteHostClosedError, kTcpClosing },
        { Socket::UnconnectedState, Socket::ConnectionRefusedError, kTcpError },
        { Socket::UnconnectedState, Socket::HostNotFoundError, kTcpError },
        { Socket::UnconnectedState, Socket::SocketTimeoutError, kTcpError },
        { Socket::ConnectedState, Socket::NetworkError, kTcpError },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TcpClientState(c.state, c.error), c.expected)
            << c.state << " " << c.error.value_or(Socket::UnknownSocketError);
}

class TcpClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listening without a port lets the system choose a free one, which the client is then
        // given.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        client.RemoteHost("127.0.0.1");
        client.RemotePort(server.serverPort());
    }

    // Connects the client and returns the server's end of the connection.
    QTcpSocket* connectClient()
    {
        client.Connect();
        // The client's state and the server's pending connection each need the event loop to turn,
        // so each one is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.State() == kTcpConnected; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
        return server.nextPendingConnection();
    }

    QTcpServer server;
    TcpClientControl client;
};

TEST_F(TcpClient, StartsClosedAndConnectsToTheRemoteHostAndPort)
{
    EXPECT_EQ(client.State(), kTcpClosed);
    EXPECT_FALSE(client.SendData("1Feedback"));
    QTcpSocket* peer = connectClient();
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->state(), Socket::ConnectedState);
}

TEST_F(TcpClient, SendsEachTextAsItIsAndReportsWhatArrives)
{
    QTcpSocket* peer = connectClient();
    ASSERT_NE(peer, nullptr);

    // The length is given, so the NUL and the byte after it are part of the 13 bytes the peer must
    // get unchanged.
    ASSERT_TRUE(client.SendData(std::string("1Feedback\r\n\0x", 13)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() == 13; }, 5000));
    EXPECT_EQ(peer->readAll(), QByteArray("1Feedback\r\n\0x", 13));

    QSignalSpy arrivals(&client, &TcpClientControl::DataArrival);
    peer->write("1Scrivala 2");
    ASSERT_TRUE(arrivals.wait(5000));
    // DataArrival carries the count of bytes waiting, 11 here. GetData takes them all, so a second
    // call gives nothing.
    EXPECT_EQ(arrivals.at(0).at(0).toInt(), 11);
    EXPECT_EQ(client.GetData(), "1Scrivala 2");
    EXPECT_EQ(client.GetData(), "");
}

TEST_F(TcpClient, CloseStillDeliversWhatWasSent)
{
    QTcpSocket* peer = connectClient();
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(client.SendData("5last words"));
    // Closing right after a send still lets the peer read the whole text before it sees the
    // connection end.
    client.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->state() == Socket::UnconnectedState; }, 5000));
    EXPECT_EQ(peer->readAll(), "5last words");
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.State() == kTcpClosed; }, 5000));
}

TEST_F(TcpClient, APeerThatClosesLeavesTheStateClosingUntilClosed)
{
    QTcpSocket* peer = connectClient();
    ASSERT_NE(peer, nullptr);
    peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.State() != kTcpConnected; }, 5000));
    // The client's own end is still open after the peer's close, so it reads closing and refuses
    // to send until Close makes it closed at once.
    EXPECT_EQ(client.State(), kTcpClosing);
    EXPECT_FALSE(client.SendData("2QWERTZ"));
    client.Close();
    EXPECT_EQ(client.State(), kTcpClosed);
}

TEST_F(TcpClient, ARefusedConnectionIsAnErrorUntilClosedOrConnectedAgain)
{
    // The port is kept so that the server can listen on it again after closing, which makes the
    // client's first connects refused.
    const uint16_t port = server.serverPort();
    server.close();
    client.Connect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.State() == kTcpError; }, 5000));
    client.Close();
    EXPECT_EQ(client.State(), kTcpClosed);

    client.Connect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.State() == kTcpError; }, 5000));
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    client.Connect();
    // A new Connect leaves the error state straight away, without waiting for the connection.
    EXPECT_NE(client.State(), kTcpError);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.State() == kTcpConnected; }, 5000));
}

TEST_F(TcpClient, AHostNameIsResolvedFirst)
{
    client.RemoteHost("localhost");
    client.Connect();
    // A name rather than an address makes the client look the host up first, which it is still
    // doing when Connect returns.
    EXPECT_EQ(client.State(), kTcpResolvingHost);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.State() == kTcpConnected; }, 5000));
}

// The host is the whole text: a NUL or a byte after the address makes another
// name, which does not reach the server the text begins with.
TEST_F(TcpClient, TheRemoteHostIsTheWholeText)
{
    const struct {
        std::string host;
        bool reaches;
    } cases[] = {
        { "127.0.0.1", true },
        { "localhost", true },
        { std::string("127.0.0.1\0", 10) + "9", false },
        { std::string("localhost\0", 10), false },
        { "127.0.0.1\xE9", false },
    };
    // Each host either connects and leaves a pending connection on the server, or ends in the
    // error state with none. The pending connection is deleted, being null when there is none, and
    // the client is closed before the next host.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.host));
        client.RemoteHost(c.host);
        client.Connect();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return client.State() == kTcpConnected || client.State() == kTcpError; }, 5000));
        EXPECT_EQ(client.State() == kTcpConnected, c.reaches);
        EXPECT_EQ(server.hasPendingConnections(), c.reaches);
        delete server.nextPendingConnection();
        client.Close();
    }
}

TEST_F(TcpClient, ConnectGivesUpTheConnectionBefore)
{
    // Connecting again while connected drops the first connection: the server's first end becomes
    // unconnected while the second stays connected.
    QTcpSocket* first = connectClient();
    ASSERT_NE(first, nullptr);
    QTcpSocket* second = connectClient();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->state() == Socket::UnconnectedState; }, 5000));
    EXPECT_EQ(second->state(), Socket::ConnectedState);
}

// What a client took of one connection: every arrival, as GetData gave it.
struct Arrivals {
    // Each DataArrival takes everything waiting with GetData and keeps it as one text, so the
    // texts show how the bytes were split into arrivals.
    explicit Arrivals(TcpClientControl& client)
    {
        QObject::connect(&client, &TcpClientControl::DataArrival, &client, [this, &client](int32_t) {
            texts.push_back(client.GetData());
            if (whileHandling) {
                // whileHandling is cleared before it runs, so an arrival it lets in does not run
                // it again.
                auto action = std::exchange(whileHandling, {});
                action();
            }
        });
    }
    std::string All() const
    {
        std::string all;
        for (const auto& text : texts)
            all += text;
        return all;
    }
    std::vector<std::string> texts;
    // Runs once inside the next arrival, as a message box would.
    std::function<void()> whileHandling;
};

// With a limit of 64 bytes, a peer may send 64 bytes in any number of pieces. A 65th byte, as in
// the pieces 40, 24 and 1, gets the connection dropped, while what arrived stays at the first 64
// bytes.
TEST_F(TcpClient, TakesAtMostItsLimitAndDropsAPeerThatSendsMore)
{
    constexpr qint64 kLimit = 64;
    const std::string text(100 * kLimit, 'x');
    const struct {
        const char* what;
        std::vector<qint64> pieces;
        bool dropped;
    } cases[] = {
        { "the limit at once", { kLimit }, false },
        { "the limit in pieces", { 40, 24 }, false },
        { "a byte more", { kLimit + 1 }, true },
        { "a byte more in pieces", { 40, 24, 1 }, true },
        { "far more at once", { 100 * kLimit }, true },
    };
    client.ReceiveLimit(kLimit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrivals arrivals(client);
        QTcpSocket* peer = connectClient();
        ASSERT_NE(peer, nullptr);
        qint64 sent = 0;
        for (const qint64 piece : c.pieces) {
            peer->write(text.data(), piece);
            sent += piece;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return arrivals.All().size() == static_cast<size_t>(std::min(sent, kLimit)); }, 5000));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return (client.State() != kTcpConnected) == c.dropped; }, 5000));
        EXPECT_EQ(arrivals.All(), text.substr(0, static_cast<size_t>(std::min(sent, kLimit))));
        if (c.dropped) {
            EXPECT_EQ(client.State(), kTcpClosed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return peer->state() == Socket::UnconnectedState; }, 5000));
        }
        // The handler captures this round's Arrivals, so it is removed before that object ends and
        // before the next connection.
        client.disconnect();
        client.Close();
    }
}

// A message box open in an arrival's handler processes events: what comes
// meanwhile is the next arrival, and no more than the limit waits for it.
TEST_F(TcpClient, WhatComesWhileAnArrivalIsHandledIsTheNextArrival)
{
    constexpr qint64 kLimit = 4096;
    client.ReceiveLimit(kLimit);
    Arrivals arrivals(client);
    QTcpSocket* peer = connectClient();
    ASSERT_NE(peer, nullptr);
    // The peer's second message comes while the first arrival's handler is still running and
    // turning events. It must come as a second arrival of its own, not join the first.
    arrivals.whileHandling = [&] {
        peer->write("2Server message");
        QTest::qWait(200);
    };
    peer->write("1Version");
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals.texts.size() == 2; }, 5000));
    EXPECT_EQ(arrivals.texts, (std::vector<std::string> { "1Version", "2Server message" }));
    EXPECT_EQ(client.State(), kTcpConnected);

    const std::string flood(64 * kLimit, 'x');
    arrivals.whileHandling = [&] {
        peer->write(flood.data(), static_cast<qint64>(flood.size()));
        QTest::qWait(200);
    };
    // This time the peer floods 64 times the limit during the handler: no more than the limit
    // arrives in all, and the client ends up closed.
    peer->write("1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.State() != kTcpConnected; }, 5000));
    EXPECT_EQ(arrivals.All().size(), static_cast<size_t>(kLimit));
    EXPECT_EQ(client.State(), kTcpClosed);
}

TEST_F(TcpClient, DeliveredOnceThePeerHasAcknowledgedEveryByte)
{
    // The peer's system takes little before the peer reads, and the peer reads nothing yet.
    const int small = 4096;
    ASSERT_EQ(
        ::setsockopt(static_cast<int>(server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    const std::string request(1024 * 1024, 'r');
    for (const bool peerReads : { true, false }) {
        SCOPED_TRACE(peerReads ? "the peer reads" : "the peer never reads");
        QTcpSocket* peer = connectClient();
        ASSERT_NE(peer, nullptr);
        // A read buffer of one byte stops the peer's end from reading on, so most of the megabyte
        // stays unacknowledged and Delivered turns false after the send.
        peer->setReadBufferSize(1);
        EXPECT_TRUE(client.Delivered());
        ASSERT_TRUE(client.SendData(request));
        QTest::qWait(100);
        EXPECT_FALSE(client.Delivered());
        if (peerReads) {
            // Widening the buffers and reading everything lets each byte be acknowledged.
            // Delivered then turns true and stays true past the peer's close.
            const int roomy = 1024 * 1024;
            ::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &roomy, sizeof roomy);
            qint64 read = 0;
            QObject::connect(peer, &QIODevice::readyRead, peer, [&] { read += peer->readAll().size(); });
            peer->setReadBufferSize(0);
            read += peer->readAll().size();
            ASSERT_TRUE(QTest::qWaitFor([&] { return client.Delivered(); }, 5000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return read == static_cast<qint64>(request.size()); }, 5000));
            // The peer's close keeps what was delivered so.
            peer->disconnectFromHost();
            ASSERT_TRUE(QTest::qWaitFor([&] { return client.State() != kTcpConnected; }, 5000));
            EXPECT_TRUE(client.Delivered());
        } else {
            // A reset drops what waited: the peer gets less than the request, and a reset.
            client.Reset();
            EXPECT_FALSE(client.Delivered());
            qint64 read = 0;
            QObject::connect(peer, &QIODevice::readyRead, peer, [&] { read += peer->readAll().size(); });
            peer->setReadBufferSize(0);
            read += peer->readAll().size();
            ASSERT_TRUE(QTest::qWaitFor([&] { return peer->state() == Socket::UnconnectedState; }, 5000));
            EXPECT_LT(read, static_cast<qint64>(request.size()));
            EXPECT_EQ(peer->error(), Socket::RemoteHostClosedError);
        }
        client.Close();
    }
}

} // namespace
} // namespace scrivala
