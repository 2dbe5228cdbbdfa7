/*
 * Sends requests to the server and checks the status, the JSON reply and, where something must or
 * must not be stored, the row counts behind it. Each test starts its own TestServer, so no
 * account, entry or release carries over. The helpers at the top build request bodies, and
 * readMapOf turns a reply back into a ReadMap for comparison. Slots ending in _data supply rows,
 * and Qt Test runs the slot of the same name without that ending once per row. Sync and reading
 * tests need a token from a login first, while update tests put releases in place through publish.
 */
#include "protocol/read_map.h"
#include "test_backend.h"
#include "test_server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

const QString login = QStringLiteral("/api/v1/auth/device-login");
const QString devLogin = QStringLiteral("/api/v1/auth/dev-login");
const QString contentRead = QStringLiteral("/api/v1/content/read");
const QString merge = QStringLiteral("/api/v1/sync/merge");
const QString push = QStringLiteral("/api/v1/sync/push");
const QString pull = QStringLiteral("/api/v1/sync/pull");
// A mark the reading record's rule takes (2026-03-04): marks before 2000 are refused.
constexpr qint64 kMark = 1772600000000;

// Uses one id for both the user and the device, for tests where the difference plays no part.
QJsonObject loginBody(const QString &deviceId)
{
    return {{"userId", deviceId}, {"deviceId", deviceId}};
}

// The device id here is a fixed acceptable one, so a refusal of such a body comes from its
// entries.
QJsonObject syncBody(const QJsonArray &entries)
{
    return {{"device_id", "1765000000000"}, {"entries", entries}};
}

// Takes any JSON value, including null or an object, so that tests can also build entries the
// server must refuse. The default time has six decimals and the one in readMapEntry three, so both
// forms reach the server.
QJsonObject entry(const QString &key, const QJsonValue &value, const QString &updatedAt = "2026-03-01T08:00:00.123456")
{
    return {{"key", key}, {"value", value}, {"updated_at", updatedAt}};
}

// The record travels as text inside the entry: its value is a string holding JSON, not a nested
// object.
QJsonObject readMapEntry(const ReadMap &map, const QString &updatedAt = "2026-03-01T08:00:00.123")
{
    return entry("read_map", ReadMaps::encode(map), updatedAt);
}

// Gives an empty map when the reply has no "read_map" entry, so a comparison with expected marks
// then fails instead of crashing.
ReadMap readMapOf(const Reply &reply)
{
    for (const QJsonValue &item : reply.json.value("entries").toArray()) {
        if (item["key"] == "read_map")
            return *ReadMaps::parse(item["value"].toString());
    }
    return {};
}

} // namespace

// Every endpoint through real HTTP on 127.0.0.1, on SQLite or PostgreSQL.
class HttpApiTest : public QObject
{
    Q_OBJECT

private slots:
    // A skip raised in initTestCase makes Qt Test skip all the tests of the class.
    void initTestCase() { SKIP_WITHOUT_BACKEND(); }

    void deviceLoginAnswersAToken()
    {
        TestServer server;
        const Reply reply = server.post(login, loginBody("2f1c5a9e-0000-4000-8000-000000000001"));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.json["token"].toString().size() >= 43);
        // Parsing the expiry checks its form only; that it takes effect is tested with the moved
        // clock further down.
        QVERIFY(QDateTime::fromString(reply.json["expires_at"].toString(), Qt::ISODate).isValid());
    }

    void devLoginExistsOnlyWhenEnabled()
    {
        {
            // Without the setting the path answers 404, as an unknown path does, and the attempt
            // leaves no device behind. The inner block ends this server before the second one
            // starts.
            TestServer server;
            QCOMPARE(server.post(devLogin, loginBody("device-a")).status, 404);
            QCOMPARE(server.count("devices"), 0);
        }
        ServerSettings settings;
        settings.devLogin = true;
        TestServer server(settings);
        const Reply reply = server.post(devLogin, loginBody("device-a"));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.json["token"].isString());
    }

    // Four token-bound endpoints go through the same sequence; the method column decides between
    // GET and POST.
    void tokenEndpointsRefuseMissingUnknownAndExpiredTokens_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("reading report") << "POST" << contentRead;
        QTest::newRow("merge") << "POST" << merge;
        QTest::newRow("push") << "POST" << push;
        QTest::newRow("pull") << "GET" << pull;
    }

    void tokenEndpointsRefuseMissingUnknownAndExpiredTokens()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        TestServer server;
        const QString token = server.login("device-a");
        // The body is one the endpoint accepts, so a 401 can only be due to the token. For the GET
        // row it is built but not sent.
        const QJsonObject body = path == contentRead ? QJsonObject{{"stage", "stage_01"}, {"section", "1.1"}}
                                                     : syncBody({readMapEntry({{"s.1", kMark + 1}})});
        // An empty token stands for a request without one.
        const auto send = [&](const QString &withToken) {
            return method == "GET" ? server.get(path, withToken) : server.post(path, body, withToken);
        };
        QCOMPARE(send({}).status, 401);
        QCOMPARE(send("made-up-token").status, 401);
        // The same token works just before the clock moves, which ties the later 401 to its age.
        QCOMPARE(send(token).status, 200);
        // 31 days are 2,678,400,000 ms, more than a 32-bit int holds, so the product is computed
        // as long long. Only the server's clock moves; the test does not wait.
        server.clock().advance(31LL * 24 * 60 * 60 * 1000);
        const Reply expired = send(token);
        QCOMPARE(expired.status, 401);
        QVERIFY(expired.json["error"].isString());
        // An expired token does not lock the device out: a new login gives one that works.
        QCOMPARE(send(server.login("device-a")).status, 200);
    }

    void readingReportReachesTheAccountsRecord()
    {
        TestServer server;
        const QString token = server.login("device-a");
        const Reply reply = server.post(contentRead, QJsonObject{{"stage", "stage_03"}, {"section", "3.1"}}, token);
        QCOMPARE(reply.status, 200);
        // The report names stage and section apart; the record joins them with a dot, "stage_03"
        // and "3.1" giving "stage_03.3.1".
        QVERIFY(readMapOf(server.get(pull, token)).contains("stage_03.3.1"));
    }

    void mergeAnswersTheMergedRecord()
    {
        TestServer server;
        const QString phone = server.login("phone");
        QCOMPARE(server.post(merge, syncBody({readMapEntry({{"stage_01.1.1", kMark + 100}})}), phone).status, 200);
        // Offers an earlier time for a mark already stored, +50 against +100, and one new mark,
        // +200. Both record entries have the same updated_at, so that field cannot decide which
        // mark is kept.
        const Reply reply = server.post(merge, syncBody({readMapEntry({{"stage_01.1.1", kMark + 50}, {"stage_01.1.2", kMark + 200}}),
                                                         entry("settings_font", 1.5), entry("bookmark_last", "stage_02")}),
                                        phone);
        QCOMPARE(reply.status, 200);
        // The stored +100 survives and the new mark is added: the record is merged mark by mark,
        // not replaced as a whole.
        QCOMPARE(readMapOf(reply), (ReadMap{{"stage_01.1.1", kMark + 100}, {"stage_01.1.2", kMark + 200}}));
        // Three entries: the reading record, the setting and the bookmark.
        QCOMPARE(reply.json["entries"].toArray().size(), 3);
        QVERIFY(reply.json["server_time"].isString());
        // The reply's entries hold just key and value, without the updated_at that was sent.
        // QJsonObject returns its keys sorted, so the order is fixed.
        for (const QJsonValue &item : reply.json["entries"].toArray())
            QCOMPARE(item.toObject().keys(), (QStringList{"key", "value"}));
    }

    void mergeTakesOnlySyncedKeys()
    {
        TestServer server;
        const QString token = server.login("device-a");
        // A key that is not synced does not fail the request. "api_base_url" is left out while the
        // two entries beside it are stored.
        const Reply reply = server.post(merge, syncBody({entry("api_base_url", "https://elsewhere.example"),
                                                         entry("settings_x", true), entry("journal.2026-03-04", "{}")}), token);
        QCOMPARE(reply.status, 200);
        // The journal entry comes before the setting although it was sent after it, and the
        // boolean comes back as a boolean.
        QCOMPARE(reply.json["entries"].toArray(), (QJsonArray{QJsonObject{{"key", "journal.2026-03-04"}, {"value", "{}"}},
                                                              QJsonObject{{"key", "settings_x"}, {"value", true}}}));
    }

    // Answers and prayers travel with the account; a prayer deleted on one device stays
    // deleted when another still sends its older copy. The local prayer list stays home.
    void answersAndPrayersSyncWithRemovals()
    {
        TestServer server;
        const QString token = server.login("device-a");
        // In a raw string the \n stays a backslash and an n, so the value is JSON text with its
        // line break still escaped.
        const QString answer = R"({"stage":"stage_01","section":"1.1","title":"1.1里","text":"第一行\n第二行","saved":5})";
        const QString prayer = R"({"id":"p1","title":"家庭平安","content":"","status":"active"})";
        // The removal is an ordinary value under the prayer's own key, so it competes with older
        // copies by time.
        const QString removed = R"({"removed":1772600000000})";
        const QString added = "2026-03-04T08:00:00.000";
        QCOMPARE(server.post(push, syncBody({entry("answer.stage_01.1.1", answer, added), entry("prayer.p1", prayer, added),
                                             entry("prayer_list", "[]", added)}), token).status, 200);
        // The removal is stamped 09:00 and the copies 08:00. The merge below sends the 08:00 copy
        // last, so arrival order would bring the prayer back; the later stamp must win.
        QCOMPARE(server.post(push, syncBody({entry("prayer.p1", removed, "2026-03-04T09:00:00.000")}), token).status, 200);
        const Reply reply = server.post(merge, syncBody({entry("prayer.p1", prayer, added)}), token);
        QCOMPARE(reply.status, 200);
        // The merge sent only the prayer, yet the answer comes back too: the reply covers the
        // account's whole record. "prayer_list" was pushed with them and is absent.
        QCOMPARE(reply.json["entries"].toArray(), (QJsonArray{QJsonObject{{"key", "answer.stage_01.1.1"}, {"value", answer}},
                                                              QJsonObject{{"key", "prayer.p1"}, {"value", removed}}}));
    }

    void pushThenPullSinceTheLastServerTime()
    {
        TestServer server;
        const QString token = server.login("device-a");
        const Reply everything = server.get(pull, token);
        QCOMPARE(everything.status, 200);
        QCOMPARE(everything.json["entries"].toArray().size(), 0);
        // The server's time from one reply is the starting point for the next pull; a device does
        // not use its own clock for it.
        const QString start = everything.json["server_time"].toString();

        const Reply pushed = server.post(push, syncBody({readMapEntry({{"s.1", kMark + 7}})}), token);
        QCOMPARE(pushed.status, 200);
        const Reply since = server.get(pull + "?since=" + start, token);
        QCOMPARE(readMapOf(since), (ReadMap{{"s.1", kMark + 7}}));
        // The pull reports the time of the last push, so reading alone does not move it forward.
        QCOMPARE(since.json["server_time"], pushed.json["server_time"]);
        // Entries stored at exactly the given time are not sent again: the comparison leaves out
        // the boundary itself.
        const Reply nothingNew = server.get(pull + "?since=" + since.json["server_time"].toString(), token);
        QCOMPARE(nothingNew.json["entries"].toArray().size(), 0);
    }

    void badInputIsRefusedAndNothingStored_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const auto json = [](const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
        // 2 << 20 is 2,097,152 spaces. That is no valid JSON either, so 413 shows that the size is
        // judged before the content.
        QTest::newRow("oversized body") << merge << QByteArray(2 << 20, ' ') << 413;
        QTest::newRow("malformed json") << merge << QByteArray(R"({"entries": [)") << 400;
        QTest::newRow("body is an array") << merge << QByteArray("[]") << 400;
        QTest::newRow("entries not an array") << merge << json({{"entries", "x"}}) << 400;
        QTest::newRow("key not a string") << push << json(syncBody({QJsonObject{{"key", 5}, {"value", 1}, {"updated_at", "2026-01-01T00:00:00.000"}}})) << 400;
        QTest::newRow("null value") << push << json(syncBody({entry("settings_a", QJsonValue::Null)})) << 400;
        QTest::newRow("object value") << push << json(syncBody({entry("settings_a", QJsonObject{{"a", 1}})})) << 400;
        QTest::newRow("read_map not a record") << push << json(syncBody({entry("read_map", "[1,2]")})) << 400;
        QTest::newRow("updated_at not a time") << push << json(syncBody({entry("settings_a", 1, "yesterday")})) << 400;
        // The first entry is good and the second has month 13. The request is refused as a whole,
        // so the good one must not be stored either.
        QTest::newRow("one bad entry refuses all") << merge << json(syncBody({readMapEntry({{"s.1", kMark + 1}}), entry("settings_a", 1, "2026-13-01T00:00:00.000")})) << 400;
        QTest::newRow("device id not a string") << push << json({{"device_id", 5}, {"entries", QJsonArray{}}}) << 400;
        QTest::newRow("section missing") << contentRead << json({{"stage", "stage_01"}}) << 400;
        QTest::newRow("section not a string") << contentRead << json({{"stage", "stage_01"}, {"section", 1.1}}) << 400;
        QTest::newRow("unknown path") << "/api/v1/sync/everything" << json({}) << 404;
    }

    void badInputIsRefusedAndNothingStored()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        TestServer server;
        const QString token = server.login("device-a");
        const Reply reply = server.post(path, body, token);
        QCOMPARE(reply.status, status);
        // Each refusal, the 404 included, must carry a readable error in JSON.
        QVERIFY(!reply.json["error"].toString().isEmpty());
        QCOMPARE(server.count("entries"), 0);
        // The refused request leaves both the token and the server usable.
        QCOMPARE(server.get(pull, token).status, 200);
    }

    // One text rule for every text taken in: the bodies are written out by hand so
    // that the escapes reach the server as a client may send them.
    void uncleanTextIsRefused_data()
    {
        // The third column is a part of the error message, so a row fails when the request is
        // refused for another reason than the one meant.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("said");
        // The device argument is raw JSON and brings its own quotes, so a row can send escapes in
        // it unchanged.
        const auto sync = [](const QByteArray &entries, const QByteArray &device = R"("1765000000000")") {
            return "{\"device_id\":" + device + ",\"entries\":[" + entries + "]}";
        };
        // The key is put between quotes as it stands, while the value is raw JSON and must bring
        // its own quotes if it is a string.
        const auto item = [](const QByteArray &key, const QByteArray &value) {
            return "{\"key\":\"" + key + "\",\"value\":" + value + ",\"updated_at\":\"2026-03-01T08:00:00.000\"}";
        };
        // A reading record's text as a JSON string, with its one section key written as given.
        const auto record = [](const QByteArray &key) { return "\"{\\\"" + key + "\\\":" + QByteArray::number(kMark) + "}\""; };
        // 200 characters are over both limits tested below, 129 for a section key and 128 for a
        // device id.
        const QByteArray longName(200, 'a');
        QTest::newRow("record key with an escaped high surrogate")
            << push << sync(item("read_map", record("stage_01.\\\\ud800"))) << "a section key in \"read_map\" holds a lone surrogate";
        QTest::newRow("record key with an escaped low surrogate")
            << merge << sync(item("read_map", record("stage_01.\\\\udc00"))) << "a section key in \"read_map\" holds a lone surrogate";
        QTest::newRow("record key with an escaped NUL")
            << merge << sync(item("read_map", record("stage_01.\\\\u0000"))) << "a section key in \"read_map\" holds a NUL";
        QTest::newRow("record key too long")
            << push << sync(item("read_map", record(longName))) << "a section key in \"read_map\" must be at most 129";
        // Two backslashes in the source are one on the wire, so the surrogate already appears when
        // the body is decoded, and the error names the entry's value instead of a section key.
        QTest::newRow("record text with a lone surrogate")
            << push << sync(item("read_map", record("stage_01.\\ud800"))) << "\"value\" of \"read_map\" holds a lone surrogate";
        QTest::newRow("value with a lone surrogate")
            << merge << sync(item("journal.2026-03-01", R"("amen\ud800")")) << "\"value\" of \"journal.2026-03-01\" holds a lone surrogate";
        QTest::newRow("value with a NUL") << push << sync(item("settings_a", R"("a\u0000b")")) << "holds a NUL";
        QTest::newRow("answer with a lone surrogate")
            << push << sync(item("answer.stage_01.1.1", R"("a\udfff")")) << "\"value\" of \"answer.stage_01.1.1\" holds a lone surrogate";
        QTest::newRow("prayer with a NUL") << merge << sync(item("prayer.p1", R"("a\u0000b")")) << "holds a NUL";
        // The first item is fine and the second is not, so the check has to look inside lists.
        QTest::newRow("list item with a lone surrogate")
            << push << sync(item("settings_list", R"(["ok","\udfff"])")) << "holds a lone surrogate";
        QTest::newRow("key with a lone surrogate") << push << sync(item(R"(journal\udc00)", "1")) << "\"key\" holds a lone surrogate";
        QTest::newRow("key with a NUL") << merge << sync(item(R"(settings\u0000a)", "1")) << "\"key\" holds a NUL";
        // With an empty entry list, the device id is the only thing left to refuse.
        QTest::newRow("device id with a lone surrogate") << merge << sync({}, R"("d\ud800")") << "\"device_id\" holds a lone surrogate";
        QTest::newRow("device id with a NUL") << push << sync({}, R"("d\u0000")") << "\"device_id\" holds a NUL";
        QTest::newRow("device id empty") << push << sync({}, R"("")") << "\"device_id\" must not be empty";
        QTest::newRow("device id too long") << merge << sync({}, '"' + longName + '"') << "\"device_id\" must be at most 128";
        // The bytes ff and fe occur nowhere in valid UTF-8.
        QTest::newRow("bytes that are not UTF-8") << push << sync(item("settings_a", "\"\xff\xfe\"")) << "not valid UTF-8";
        // These three bytes follow the UTF-8 bit pattern for U+D800, a value that UTF-8 excludes,
        // so the body is refused as bytes before it is read as text.
        QTest::newRow("encoded surrogate bytes") << push << sync(item("settings_a", "\"\xed\xa0\x80\"")) << "not valid UTF-8";
        QTest::newRow("section of a read report") << contentRead << QByteArray(R"({"stage":"stage_01","section":"1\ud800"})")
                                                  << "\"section\" holds a lone surrogate";
        QTest::newRow("user id with a lone surrogate") << login << QByteArray(R"({"userId":"\ud800","deviceId":"device-b"})")
                                                       << "\"userId\" holds a lone surrogate";
        QTest::newRow("user id with a NUL") << login << QByteArray(R"({"userId":"a\u0000","deviceId":"device-b"})")
                                            << "\"userId\" holds a NUL";
    }

    void uncleanTextIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, said);
        TestServer server;
        // This login creates the one account counted at the end; the rows that log in as
        // "device-b" must not add a second.
        const QString token = server.login("device-a");
        const Reply reply = server.post(path, body, token);
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.json["error"].toString().contains(said), qPrintable(reply.json["error"].toString()));
        QCOMPARE(server.count("entries"), 0);
        QCOMPARE(server.count("accounts"), 1);
    }

    // Prose keeps what a reflection holds: line breaks, tabs, any plane's characters.
    void proseKeepsItsLineBreaks()
    {
        TestServer server;
        const QString token = server.login("device-a");
        // The last four bytes are U+1F56F, which a QString holds as a surrogate pair. A proper
        // pair has to pass although a lone half is refused.
        const QString text = QString::fromUtf8("第一行\n\t第二行 \xf0\x9f\x95\xaf");
        QCOMPARE(server.post(push, syncBody({entry("journal.2026-03-01", text)}), token).status, 200);
        const Reply pulled = server.get(pull, token);
        QCOMPARE(pulled.json["entries"].toArray().at(0)["value"].toString(), text);
    }

    void badLoginsCreateNoAccount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("deviceId=abc");
        QTest::newRow("no device identity") << QByteArray(R"({"userId":"abc"})");
        QTest::newRow("empty identity") << QByteArray(R"({"deviceId":""})");
        QTest::newRow("identity not a string") << QByteArray(R"({"deviceId":42})");
        QTest::newRow("identity too long") << QByteArray(R"({"deviceId":")") + QByteArray(200, 'a') + "\"}";
        // The raw string sends the JSON escape for a line break. An identity may not contain one,
        // while a journal text may.
        QTest::newRow("control characters") << QByteArray(R"({"deviceId":"a\nb"})");
    }

    void badLoginsCreateNoAccount()
    {
        QFETCH(QByteArray, body);
        TestServer server;
        const Reply reply = server.post(login, body);
        QCOMPARE(reply.status, 400);
        QVERIFY(!reply.json["error"].toString().isEmpty());
        // Counting accounts shows that the identity is checked before anything is created.
        QCOMPARE(server.count("accounts"), 0);
    }

    void pullRefusesASinceThatIsNoServerTime_data()
    {
        QTest::addColumn<QString>("since");
        QTest::newRow("words") << "yesterday";
        // The colons are percent-encoded for the query. An ISO time is the form entries use for
        // updated_at, but not one that since takes.
        QTest::newRow("iso time") << "2026-01-01T00%3A00%3A00";
        QTest::newRow("negative") << "-5";
        // An empty since is refused, unlike a pull without the parameter, which returns the whole
        // record.
        QTest::newRow("empty") << "";
        // 23 digits do not fit in a 64-bit integer.
        QTest::newRow("too large") << "99999999999999999999999";
    }

    void pullRefusesASinceThatIsNoServerTime()
    {
        QFETCH(QString, since);
        TestServer server;
        const QString token = server.login("device-a");
        const Reply reply = server.get(pull + "?since=" + since, token);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json["error"].isString());
    }

    void updateCheckAnswers_data()
    {
        // The rows are judged against two Windows releases, 20 mandatory and 21 not, which the
        // test publishes itself.
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("force");
        QTest::addColumn<qint64>("offered");
        QTest::newRow("none") << "platform=windows&version_code=21&device_id=abc" << false << false << 0LL;
        // A program at 20 already has the mandatory release, so 21 is offered without force.
        QTest::newRow("ordinary") << "platform=windows&version_code=20&device_id=abc" << true << false << 21LL;
        // From 18 the mandatory 20 still lies ahead. The newest release, 21, is offered, but with
        // force because of the one skipped.
        QTest::newRow("mandatory in between") << "platform=windows&version_code=18&device_id=abc" << true << true << 21LL;
        QTest::newRow("no device identity") << "platform=windows&version_code=20" << true << false << 21LL;
        QTest::newRow("other platform") << "platform=linux&version_code=1" << false << false << 0LL;
    }

    void updateCheckAnswers()
    {
        QFETCH(QString, query);
        QFETCH(bool, available);
        QFETCH(bool, force);
        QFETCH(qint64, offered);
        TestServer server;
        publish(server, 20, true, "PK 2.0");
        const QByteArray archive = "PK\x03\x04 version 2.1";
        publish(server, 21, false, archive);
        const Reply reply = server.get("/api/v1/update/check?" + query);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json["update_available"], QJsonValue(available));
        QCOMPARE(reply.json["force"], QJsonValue(force));
        QCOMPARE(reply.json.contains("latest"), available);
        // Without an offer there is no "latest" object, so the checks below would have nothing to
        // read.
        if (!available)
            return;
        const QJsonObject latest = reply.json["latest"].toObject();
        QCOMPARE(latest["version_code"].toInteger(), offered);
        QCOMPARE(latest["version_name"], QJsonValue("2.1.0"));
        QCOMPARE(latest["release_notes"], QJsonValue("修正"));
        QCOMPARE(latest["size_bytes"].toInteger(), archive.size());
        QCOMPARE(latest["sha256"].toString(), QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
        // The address is a path without a host, which the client has to complete; here it can be
        // passed straight back to the test server.
        QVERIFY(latest["download_url"].toString().startsWith("/api/v1/update/download/"));

        const Reply download = server.get(latest["download_url"].toString());
        QCOMPARE(download.status, 200);
        QCOMPARE(QByteArray::fromStdString(download.body), archive);
    }

    void updateCheckRefusesBadQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("no platform") << "version_code=18";
        QTest::newRow("no version code") << "platform=windows";
        QTest::newRow("version code not a number") << "platform=windows&version_code=1.8";
        // %2F decodes to a slash, so the server sees "../etc" as the platform name.
        QTest::newRow("platform with a path") << "platform=..%2Fetc&version_code=18";
    }

    void updateCheckRefusesBadQueries()
    {
        QFETCH(QString, query);
        TestServer server;
        QCOMPARE(server.get("/api/v1/update/check?" + query).status, 400);
    }

    void serverMoveIsAnnouncedWhenConfigured()
    {
        ServerSettings settings;
        settings.serverApiBase = "https://new.example";
        TestServer server(settings);
        // No release is published here, so the new address has to be announced even when there is
        // no update to offer.
        const Reply reply = server.get("/api/v1/update/check?platform=windows&version_code=18");
        QCOMPARE(reply.json["server_api_base"], QJsonValue("https://new.example"));
    }

    void downloadOfUnknownArchivesIsNotFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown version") << "/api/v1/update/download/windows/99/solvane.zip";
        // Version 21 exists, but its archive is named "upload.zip". The file name in the path has
        // to match as well.
        QTest::newRow("wrong file name") << "/api/v1/update/download/windows/21/other.zip";
        // Decoded, the name is "../../solvane.db". It is answered like any other wrong name, with
        // 404 and no file.
        QTest::newRow("traversal") << "/api/v1/update/download/windows/21/..%2F..%2Fsolvane.db";
    }

    void downloadOfUnknownArchivesIsNotFound()
    {
        QFETCH(QString, path);
        TestServer server;
        publish(server, 21, false, "PK 2.1");
        QCOMPARE(server.get(path).status, 404);
    }

    void largeArchiveIsStreamedWithItsLength()
    {
        TestServer server;
        QByteArray archive = "PK\x03\x04";
        // 24 << 20 is 25,165,824 bytes; with the four bytes in front the archive has 25,165,828.
        archive += QByteArray(24 << 20, 'x');
        publish(server, 21, false, archive);
        httplib::Client client("127.0.0.1", server.port());
        qint64 received = 0;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        std::string announced;
        const auto result = client.Get(
            "/api/v1/update/download/windows/21/upload.zip",
            [&](const httplib::Response &response) {
                // Runs once the headers are in and before the body. Returning true lets the
                // transfer go on; false would cancel it.
                announced = response.get_header_value("Content-Length");
                return true;
            },
            [&](const char *data, size_t length) {
                // Each piece is counted and hashed as it arrives, so the client does not keep the
                // archive in memory a second time.
                received += qint64(length);
                hash.addData(QByteArrayView(data, qsizetype(length)));
                return true;
            });
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        QCOMPARE(QString::fromStdString(announced), QString::number(archive.size()));
        QCOMPARE(received, archive.size());
        // The length alone would not show changed or reordered bytes; the hash does.
        QCOMPARE(hash.result(), QCryptographicHash::hash(archive, QCryptographicHash::Sha256));
    }

    void healthAnswers()
    {
        TestServer server;
        const Reply reply = server.get("/healthz");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json["status"], QJsonValue("ok"));
    }

private:
    // Kept out of the slots section, since Qt Test would treat a private slot as a test. It
    // publishes through the server's own context, not over HTTP.
    static void publish(TestServer &server, qint64 code, bool mandatory, const QByteArray &content)
    {
        // The file name becomes the last part of the download path, which the large archive test
        // relies on. A second call in the same test overwrites this file.
        const QString path = server.dataDir() + "/upload.zip";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing writes out what QFile still buffers, before the file is read for publishing.
        file.close();
        Release draft;
        draft.platform = "windows";
        draft.versionCode = code;
        // The name comes from the code's digits: 21 / 10 is 2 and 21 % 10 is 1, giving "2.1.0".
        draft.versionName = QStringLiteral("%1.%2.0").arg(code / 10).arg(code % 10);
        // Mandatory releases get empty notes, so the notes seen in the update check can only come
        // from the ordinary release.
        draft.notes = mandatory ? "" : "修正";
        draft.mandatory = mandatory;
        server.context().releases.publish(draft, path);
    }
};

QTEST_GUILESS_MAIN(HttpApiTest)
#include "http_api_test.moc"
