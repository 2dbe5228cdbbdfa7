/*
 * Feeds sample requests to the framer twice, once whole and once byte by byte, and expects the
 * same outcome both ways. Each data row pairs the received bytes with one integer that encodes the
 * size of the framed request, a refusal status or an unfinished scan. Both passes use the limits
 * 256 and 1000, and the oversized rows are built to exceed them.
 */
#include "request_framer.h"

#include <QTest>

#include <string>

// Where a request ends and what is refused, whether the bytes arrive at once or one by one.
class RequestFramerTest : public QObject
{
    Q_OBJECT

private slots:
    void framesAndRefuses_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("outcome"); // request size when complete, minus the status when refused, 0 when unfinished
        const QByteArray get = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray chunked = "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   "5;name=x\r\nhello\r\n0\r\nTrailer: y\r\n\r\n";
        QTest::newRow("request without body") << get << int(get.size());
        QTest::newRow("pipelined: the first request only") << get + get << int(get.size());
        // The head takes 18 + 19 + 2 = 39 bytes and the body 3, so the request ends at 42 and the
        // trailing GET is left for the next one. The lower-case header name must match too.
        QTest::newRow("body by length") << QByteArray("POST /a HTTP/1.1\r\ncontent-length: 3\r\n\r\nabcGET") << 42;
        QTest::newRow("body still arriving") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 30\r\n\r\nabc") << 0;
        QTest::newRow("chunked with extension and trailer") << chunked << int(chunked.size());
        // Without its last two bytes the message lacks the empty line that ends the trailer, so
        // the zero-size chunk alone does not complete it.
        QTest::newRow("chunked still arriving") << chunked.left(chunked.size() - 2) << 0;
        // These 319 bytes hold no blank line: the refusal must come without waiting for the end of
        // the header.
        QTest::newRow("header past its limit") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(300, 'a') << -431;
        QTest::newRow("announced body past the limit") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1001\r\n\r\n") << -413;
        // 0x200 is 512 bytes, within the limit; 0x3e9 announces 1001 more. The refusal must come
        // from that size line, as none of its data follows.
        QTest::newRow("chunked body past the limit")
            << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n200\r\n") + QByteArray(512, 'a') + "\r\n3e9\r\n" << -413;
        QTest::newRow("length and chunked together")
            << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n") << -400;
        QTest::newRow("two different lengths")
            << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n") << -400;
        QTest::newRow("length not a number") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: -5\r\n\r\n") << -400;
        QTest::newRow("other transfer coding") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << -400;
        QTest::newRow("chunk size not hexadecimal")
            << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << -400;
        // After the two announced bytes "ab" a line end is due, but "c" comes instead.
        QTest::newRow("chunk longer than announced")
            << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n") << -400;
    }

    void framesAndRefuses()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, outcome);
        const auto outcomeOf = [](const RequestFramer &framer) {
            switch (framer.state()) {
            case RequestFramer::State::Complete: return int(framer.requestSize());
            case RequestFramer::State::Failed: return -framer.failureStatus();
            default: return 0;
            }
        };
        RequestFramer atOnce(256, 1000);
        atOnce.scan(received.toStdString());
        QCOMPARE(outcomeOf(atOnce), outcome);

        RequestFramer byteByByte(256, 1000);
        std::string buffer;
        for (char byte : received) {
            buffer += byte;
            // Each call gets everything received so far, not just the new byte. In the pipelined
            // row the loop ends with the first request, before any byte of the second is added.
            const auto state = byteByByte.scan(buffer);
            if (state == RequestFramer::State::Complete || state == RequestFramer::State::Failed)
                break;
        }
        QCOMPARE(outcomeOf(byteByByte), outcome);
    }
};

QTEST_GUILESS_MAIN(RequestFramerTest)
#include "request_framer_test.moc"
