/*
 * Sends sample values through the writers and readers of login, reading reports, sync and update
 * checks, and through the helpers for change times, pull queries and synced keys. Round trips
 * compare what was parsed with what was written. Refusal tables hold broken bodies with a part of
 * the expected message, so changing a message's wording can fail rows here. Strictness differs by
 * direction: a sync request with a null value is refused, while a sync reply with one is accepted.
 * The file-local helpers assemble bodies from raw JSON pieces.
 */
#include "protocol/api_paths.h"
#include "protocol/json_input.h"
#include "protocol/login.h"
#include "protocol/read_report.h"
#include "protocol/sync_messages.h"
#include "protocol/synced_keys.h"
#include "protocol/update_check.h"
#include "protocol/wire_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

Q_DECLARE_METATYPE(SyncRequest)
Q_DECLARE_METATYPE(UpdateCheckReply)

// Every request and reply the program and the server exchange: what one side writes
// the other reads back the same, and what breaks a form is refused with its member named.
class TestWireForms : public QObject
{
    Q_OBJECT

private slots:
    void requestsReadBack();
    void syncRequestsReadBack_data();
    void syncRequestsReadBack();
    void syncRequestsAreRefused_data();
    void syncRequestsAreRefused();
    void loginAndReportAreRefused_data();
    void loginAndReportAreRefused();
    void syncRepliesReadBack();
    void syncRepliesAreRefused_data();
    void syncRepliesAreRefused();
    void smallRepliesReadBack();
    void updateRepliesReadBack_data();
    void updateRepliesReadBack();
    void updateRepliesAreReadStrictly_data();
    void updateRepliesAreReadStrictly();
    void updateQueriesReadBack_data();
    void updateQueriesReadBack();
    void changeTimes_data();
    void changeTimes();
    void pullQueries_data();
    void pullQueries();
    void syncedKeys_data();
    void syncedKeys();
};

namespace {

// The login and report parsers take a ready object, so their bodies pass through here. Text that
// is not a JSON object gives an empty object and its error is dropped; a mistyped body in a table
// would then show up as a missing member.
QJsonObject object(const QByteArray &json)
{
    QString error;
    const auto parsed = JsonInput::object(json, &error);
    return parsed.value_or(QJsonObject());
}

// LoginReply and PushReply hand out an object but parse bytes; this closes the gap between the
// two.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The 42 ms make the fraction start with a zero: dropping it would read .42 as 420 ms.
const qint64 kChanged = 1772616615042; // 2026-03-04T09:30:15.042Z

// Both arguments go in as raw JSON. entry may be empty or hold several entries with commas between
// them, and the quotes around the default stamp belong to the value, so passing 5 sends a number.
QByteArray syncBody(const QByteArray &entry, const QByteArray &deviceId = R"("1772587815042")")
{
    return R"({"device_id":)" + deviceId + R"(,"entries":[)" + entry + "]}";
}

// key is put between quotes unescaped, which lets a row pass JSON escapes in it, while value and
// updatedAt bring their own quotes if they are text.
QByteArray entry(const QByteArray &key, const QByteArray &value, const QByteArray &updatedAt = R"("2026-03-01T08:00:00.000")")
{
    return R"({"key":")" + key + R"(","value":)" + value + R"(,"updated_at":)" + updatedAt + "}";
}

// QVariant's == calls 5 and 5.0 equal; a synced value must keep its type.
bool sameTyped(const QVariant &a, const QVariant &b)
{
    return a.typeId() == b.typeId() && a == b;
}

} // namespace

void TestWireForms::requestsReadBack()
{
    const LoginRequest login{"2f1c5a9e-0000-4000-8000-000000000001"};
    QString error;
    QCOMPARE(LoginRequest::parse(object(login.write()), &error), login);
    // Older servers read "userId": it carries the same identity.
    QCOMPARE(object(login.write()).value("userId").toString(), login.deviceUuid);

    const ReadReport report{"stage_03", "3.1"};
    QCOMPARE(ReadReport::parse(object(report.write()), &error), report);
    // Stage and section are joined with a dot, the form the reading record uses for its keys.
    QCOMPARE(report.sectionKey(), QString("stage_03.3.1"));
    QVERIFY(error.isEmpty());
}

void TestWireForms::syncRequestsReadBack_data()
{
    QTest::addColumn<SyncRequest>("request");
    // The reading record travels as text that holds JSON, not as a nested object; the refusal
    // table has a row for an object as value.
    const QString record = R"({"stage_01.1.1":1772587000000})";
    // Covers text, integer, real, boolean and a list of text. 946684800000 is the first
    // millisecond of 2000, and the journal entry holds a line break and a tab that must be escaped
    // and restored.
    QTest::newRow("every kind of value")
        << SyncRequest{"1772587815042",
                       {{"read_map", record, kChanged},
                        {"bookmark.stage_01.1.1", R"({"stage":"stage_01"})", kChanged},
                        {"settings_count", 3, kChanged},
                        {"settings_scale", 1.25, 946684800000},
                        {"settings_sound", false, kChanged},
                        {"settings_list", QJsonArray{"a", "行"}, kChanged},
                        {"journal.2026-03-04", "amen\n\t", kChanged}}};
    QTest::newRow("no entries") << SyncRequest{"1772587815042", {}};
    // nullopt means no stamp, which is allowed; a stamp that is there but empty is refused below.
    QTest::newRow("an older device sends no stamp") << SyncRequest{std::nullopt, {{"settings_a", "x", kChanged}}};
    // device_id is no synced key (see syncedKeys_data), yet parse accepts it: this form checks
    // shape, not which keys belong to the sync.
    QTest::newRow("keys that are not synced travel too") << SyncRequest{"1", {{"device_id", "x", kChanged}}};
}

void TestWireForms::syncRequestsReadBack()
{
    QFETCH(SyncRequest, request);
    QString error;
    QCOMPARE(SyncRequest::parse(request.write(), &error), request);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestWireForms::syncRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("said");

    QTest::newRow("not JSON") << QByteArray(R"({"entries": [)") << "the body is not JSON";
    QTest::newRow("not UTF-8") << syncBody(entry("settings_a", "\"\xff\"")) << "not valid UTF-8";
    QTest::newRow("an array") << QByteArray("[]") << "must be a JSON object";
    QTest::newRow("entries missing") << QByteArray(R"({"device_id":"1"})") << "\"entries\" must be an array";
    QTest::newRow("entries not an array") << QByteArray(R"({"entries":"x"})") << "\"entries\" must be an array";
    QByteArray many;
    // Runs up to and including kMaxEntries, so the body holds one entry more than is allowed; the
    // comma goes before each entry but the first.
    for (int i = 0; i <= SyncLimits::kMaxEntries; ++i)
        many += (i ? "," : "") + entry("settings_" + QByteArray::number(i), "1");
    QTest::newRow("one entry too many") << syncBody(many) << "at most 1000 entries";
    // An empty first argument gives an empty list, so only the stamp can be at fault.
    QTest::newRow("stamp a number") << syncBody("", "5") << "\"device_id\" must be a non-empty string";
    QTest::newRow("stamp empty") << syncBody("", R"("")") << "\"device_id\" must not be empty";
    // In a raw string the backslash reaches the parser, so the NUL arrives as a JSON escape and
    // not as a byte in the body.
    QTest::newRow("stamp with a NUL") << syncBody("", R"("1\u0000")") << "\"device_id\" holds a NUL";
    QTest::newRow("entry not an object") << syncBody("5") << "each entry must be an object";
    QTest::newRow("key missing") << syncBody(R"({"value":1,"updated_at":"2026-03-01T08:00:00.000"})") << "\"key\" must be";
    QTest::newRow("key a number") << syncBody(R"({"key":5,"value":1,"updated_at":"2026-03-01T08:00:00.000"})") << "\"key\" must be";
    QTest::newRow("key too long") << syncBody(entry(QByteArray(129, 'k'), "1")) << "\"key\" must be at most 128";
    // A low surrogate with no high one before it is no character on its own.
    QTest::newRow("key with a lone surrogate") << syncBody(entry(R"(journal\udc00)", "1")) << "\"key\" holds a lone surrogate";
    QTest::newRow("value missing") << syncBody(R"({"key":"settings_a","updated_at":"2026-03-01T08:00:00.000"})")
                                   << "\"value\" of \"settings_a\" must be a string, number";
    // A request has to carry a value; in a reply a null value is accepted.
    QTest::newRow("value null") << syncBody(entry("settings_a", "null")) << "\"value\" of \"settings_a\" must be";
    QTest::newRow("value an object") << syncBody(entry("settings_a", R"({"a":1})")) << "\"value\" of \"settings_a\" must be";
    // A list of text passes in syncRequestsReadBack_data; a list of numbers does not.
    QTest::newRow("list of numbers") << syncBody(entry("settings_a", "[1,2]")) << "\"value\" of \"settings_a\" must be";
    QTest::newRow("value with a NUL") << syncBody(entry("settings_a", R"("a\u0000b")")) << "\"value\" of \"settings_a\" holds a NUL";
    QTest::newRow("list item with a lone surrogate") << syncBody(entry("settings_a", R"(["ok","\udfff"])")) << "holds a lone surrogate";
    // The next rows concern read_map, whose text is checked as a record on top of the general
    // rules. A bare number passes under a settings key.
    QTest::newRow("record not text") << syncBody(entry("read_map", "1772600000000"))
                                     << "\"value\" of \"read_map\" must be the text of a JSON object of numbers";
    QTest::newRow("record text an array") << syncBody(entry("read_map", R"("[1,2]")"))
                                          << "\"value\" of \"read_map\" must be the text of a JSON object of numbers";
    // Two layers of JSON: the body's parser removes the backslashes, and the record's parser then
    // sees the mark in quotes.
    QTest::newRow("record mark not a number") << syncBody(entry("read_map", R"("{\"s.1\":\"1772600000000\"}")"))
                                              << "\"value\" of \"read_map\" holds a mark of \"s.1\" that is not a number";
    // 100 is a number but lies a tenth of a second after the start of 1970.
    QTest::newRow("record mark out of range") << syncBody(entry("read_map", R"("{\"s.1\":100}")"))
                                              << "\"value\" of \"read_map\" holds a mark of \"s.1\" outside the years 2000 to 2100";
    QTest::newRow("record mark huge") << syncBody(entry("read_map", R"("{\"s.1\":1e300}")"))
                                      << "\"value\" of \"read_map\" holds a mark of \"s.1\" outside";
    QTest::newRow("record mark beyond 64 bits") << syncBody(entry("read_map", R"("{\"s.1\":18446744073709551616}")"))
                                                << "\"value\" of \"read_map\" holds a mark of \"s.1\" outside";
    // The doubled backslash is undone by the body's parser, leaving an escape that only the
    // record's parser turns into the control character.
    QTest::newRow("record section key with a control character")
        << syncBody(entry("read_map", R"("{\"s.\\u0001\":1772600000000}")")) << "a section key in \"read_map\" holds a control character";
    // Escaped by hand and not raw, so that the key can be built to 130 characters, one over its
    // limit of 129.
    QTest::newRow("record section key too long")
        << syncBody(entry("read_map", "\"{\\\"" + QByteArray(130, 's') + "\\\":1772600000000}\""))
        << "a section key in \"read_map\" must be at most 129";
    QTest::newRow("change time missing") << syncBody(R"({"key":"settings_a","value":1})") << "\"updated_at\" of \"settings_a\"";
    QTest::newRow("change time a number") << syncBody(entry("settings_a", "1", "1772600000000")) << "\"updated_at\" of \"settings_a\"";
    QTest::newRow("change time not a date") << syncBody(entry("settings_a", "1", R"("2026-13-01T00:00:00.000")"))
                                            << "\"updated_at\" of \"settings_a\"";
    // The first entry is well formed, yet the whole request gives nullopt and the message names
    // the second one.
    QTest::newRow("one bad entry refuses all")
        << syncBody(entry("settings_a", "1") + "," + entry("settings_b", "1", R"("yesterday")")) << "\"updated_at\" of \"settings_b\"";
}

void TestWireForms::syncRequestsAreRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, said);
    QString error;
    QCOMPARE(SyncRequest::parse(body, &error), std::nullopt);
    QVERIFY2(error.contains(said), qPrintable(error));
}

void TestWireForms::loginAndReportAreRefused_data()
{
    // Picks the parser: true for LoginRequest, false for ReadReport.
    QTest::addColumn<bool>("isLogin");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("said");
    // userId cannot stand in for a missing deviceId.
    QTest::newRow("device id missing") << true << QByteArray(R"({"userId":"a"})") << "\"deviceId\" must be a non-empty string";
    QTest::newRow("device id a number") << true << QByteArray(R"({"deviceId":5})") << "\"deviceId\" must be a non-empty string";
    QTest::newRow("device id empty") << true << QByteArray(R"({"deviceId":""})") << "\"deviceId\" must not be empty";
    QTest::newRow("device id too long") << true << "{\"deviceId\":\"" + QByteArray(129, 'd') + "\"}" << "\"deviceId\" must be at most 128";
    // deviceId is good here, so the refusal comes from userId alone: it is checked when present.
    QTest::newRow("user id a number") << true << QByteArray(R"({"userId":5,"deviceId":"a"})") << "\"userId\" must be";
    QTest::newRow("user id with a NUL") << true << QByteArray(R"({"userId":"a\u0000","deviceId":"a"})") << "\"userId\" holds a NUL";
    QTest::newRow("stage missing") << false << QByteArray(R"({"section":"1.1"})") << "\"stage\" must be";
    QTest::newRow("section missing") << false << QByteArray(R"({"stage":"stage_01"})") << "\"section\" must be";
    QTest::newRow("section a number") << false << QByteArray(R"({"stage":"stage_01","section":1.1})") << "\"section\" must be";
    QTest::newRow("section too long") << false << "{\"stage\":\"stage_01\",\"section\":\"" + QByteArray(65, '1') + "\"}"
                                      << "\"section\" must be at most 64";
}

void TestWireForms::loginAndReportAreRefused()
{
    QFETCH(bool, isLogin);
    QFETCH(QByteArray, body);
    QFETCH(QString, said);
    QString error;
    const bool parsed = isLogin ? LoginRequest::parse(object(body), &error).has_value()
                                : ReadReport::parse(object(body), &error).has_value();
    QVERIFY(!parsed);
    QVERIFY2(error.contains(said), qPrintable(error));
}

void TestWireForms::syncRepliesReadBack()
{
    const SyncReply reply{{{"read_map", QString(R"({"s.1":1772600000000})")},
                           {"settings_count", qint64(5)},
                           {"settings_scale", 1.25},
                           {"settings_sound", true},
                           {"settings_list", QVariantList{"a", "b"}},
                           {"bookmark.s.1", QString("x")}},
                          "1772600000042"};
    QString error;
    const std::optional<SyncReply> back = SyncReply::parse(reply.write(), &error);
    // Ends the case before back is dereferenced, with the parser's message as the reason.
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->serverTime, reply.serverTime);
    QCOMPARE(back->entries.size(), reply.entries.size());
    for (qsizetype i = 0; i < reply.entries.size(); ++i) {
        QCOMPARE(back->entries.at(i).key, reply.entries.at(i).key);
        QVERIFY2(sameTyped(back->entries.at(i).value, reply.entries.at(i).value), qPrintable(reply.entries.at(i).key));
    }
    QCOMPARE(SyncReply::parse(SyncReply{{}, "0"}.write(), &error), (SyncReply{{}, "0"}));

    // A number keeps the form it was written in, as the server wrote it.
    const auto typed = SyncReply::parse(R"({"entries":[{"key":"a","value":5},{"key":"b","value":5.0}],"server_time":"1"})", &error);
    QCOMPARE(typed->entries.at(0).value.typeId(), QMetaType::LongLong);
    QCOMPARE(typed->entries.at(1).value.typeId(), QMetaType::Double);
    // An entry without a value, or a null one, leaves the key as it was: the parse keeps it so.
    const auto valueless = SyncReply::parse(R"({"entries":[{"key":"a"},{"key":"b","value":null}],"server_time":"1"})", &error);
    QVERIFY(valueless->entries.at(0).value.isNull());
    QVERIFY(valueless->entries.at(1).value.isNull());
}

void TestWireForms::syncRepliesAreRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("said");
    QTest::newRow("not JSON") << QByteArray("{") << "reply is not JSON";
    QTest::newRow("an array") << QByteArray("[]") << "reply is not a JSON object";
    QTest::newRow("entries missing") << QByteArray(R"({"server_time":"1"})") << "\"entries\" is missing";
    QTest::newRow("entries an object") << QByteArray(R"({"entries":{},"server_time":"1"})") << "\"entries\" is missing or not an array";
    QTest::newRow("server time missing") << QByteArray(R"({"entries":[]})") << "\"server_time\" is missing";
    // The stamp has to be text even when it consists of digits only.
    QTest::newRow("server time a number") << QByteArray(R"({"entries":[],"server_time":1})") << "\"server_time\" is missing or not text";
    // Entries are counted from 0 in the message, so the second one is entry 1; the good first
    // entry does not save the reply.
    QTest::newRow("entry without a key") << QByteArray(R"({"entries":[{"key":"a"},{"value":1}],"server_time":"1"})")
                                         << "entry 1 has no text \"key\"";
    QTest::newRow("key a number") << QByteArray(R"({"entries":[{"key":5}],"server_time":"1"})") << "entry 0 has no text \"key\"";
    QTest::newRow("entry not an object") << QByteArray(R"({"entries":["a"],"server_time":"1"})") << "entry 0 has no text \"key\"";
}

void TestWireForms::syncRepliesAreRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, said);
    QString error;
    QCOMPARE(SyncReply::parse(body, &error), std::nullopt);
    QVERIFY2(error.contains(said), qPrintable(error));
}

void TestWireForms::smallRepliesReadBack()
{
    const LoginReply login{"tok-abc", "2026-04-01T00:00:00Z"};
    QCOMPARE(LoginReply::parse(compact(login.toJson())), login);
    // expires_at may be missing and then reads as an empty string; token may not, as the rows
    // after it show.
    QCOMPARE(LoginReply::parse(R"({"token":"t"})"), (LoginReply{"t", QString()}));
    QCOMPARE(LoginReply::parse(R"({"token":5})"), std::nullopt);
    QCOMPARE(LoginReply::parse(R"({"expires_at":"x"})"), std::nullopt);
    QCOMPARE(LoginReply::parse("[\"t\"]"), std::nullopt);

    const PushReply push{12, "1772600000042"};
    QCOMPARE(PushReply::parse(compact(push.toJson())), push);
    // A fraction in stored is refused, not cut as it is for a reading mark.
    QCOMPARE(PushReply::parse(R"({"stored":1.5,"server_time":"1"})"), std::nullopt);
    QCOMPARE(PushReply::parse(R"({"stored":1})"), std::nullopt);

    QCOMPARE(ReadReport::recordedReply().value("recorded"), QJsonValue(true));
}

void TestWireForms::updateRepliesReadBack_data()
{
    QTest::addColumn<UpdateCheckReply>("reply");
    // Differs from reply in one row: a reply written with latest as nullopt reads back as an offer
    // with no members set. A parsed nullopt is left for an offer that cannot be read.
    QTest::addColumn<UpdateCheckReply>("readBack");
    const ReleaseOffer full{"1.9.0", 19, "/api/v1/update/download/linux/19/solvane.zip", "修复", 1048576,
                            "ab12", "c2lnbmF0dXJl"};
    const UpdateCheckReply offered{true, true, "https://next.example", full};
    QTest::newRow("an offer, mandatory, with a move") << offered << offered;
    ReleaseOffer unsigned_ = full;
    // Without a value the signature is absent, which is not the same as an empty string.
    unsigned_.signature.reset();
    const UpdateCheckReply plain{true, false, std::nullopt, unsigned_};
    QTest::newRow("an unsigned offer") << plain << plain;
    // "latest" absent reads as an empty offer.
    QTest::newRow("nothing new") << UpdateCheckReply{false, false, std::nullopt, std::nullopt}
                                 << UpdateCheckReply{false, false, std::nullopt, ReleaseOffer{}};
}

void TestWireForms::updateRepliesReadBack()
{
    QFETCH(UpdateCheckReply, reply);
    QFETCH(UpdateCheckReply, readBack);
    QCOMPARE(UpdateCheckReply::parse(reply.write()), readBack);
}

void TestWireForms::updateRepliesAreReadStrictly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");          // the reply as a whole (a move can still be taken)
    // Looked at only when the reply is readable; false then means that latest, or a member in it,
    // has the wrong type, while an absent latest counts as readable.
    QTest::addColumn<bool>("offerReadable");
    QTest::addColumn<bool>("available");
    const QByteArray latest = R"({"update_available":true,"latest":{%1}})";
    // Puts the members into the inner braces of latest at %1, so a row built with it breaks just
    // the offer.
    const auto withLatest = [&latest](const char *members) { return QString::fromUtf8(latest).arg(members).toUtf8(); };
    QTest::newRow("not JSON") << QByteArray("<html>") << false << false << false;
    QTest::newRow("an array") << QByteArray("[]") << false << false << false;
    // A wrong type here refuses the whole reply, unlike a wrong type in latest, which costs only
    // the offer.
    QTest::newRow("move a number") << QByteArray(R"({"server_api_base":5})") << false << false << false;
    // null counts as no move, not as a wrong type.
    QTest::newRow("move null") << QByteArray(R"({"server_api_base":null,"update_available":true})") << true << true << true;
    // The text is not converted to a boolean: it reads as no update, without a refusal.
    QTest::newRow("available as text") << QByteArray(R"({"update_available":"true"})") << true << true << false;
    QTest::newRow("latest a list") << QByteArray(R"({"update_available":true,"latest":[]})") << true << false << true;
    QTest::newRow("version code as text") << withLatest(R"("version_code":"19")") << true << false << true;
    // 19.5 is not cut to 19; the offer as a whole is lost.
    QTest::newRow("version code a fraction") << withLatest(R"("version_code":19.5)") << true << false << true;
    QTest::newRow("size a real") << withLatest(R"("size_bytes":1.5)") << true << false << true;
    QTest::newRow("digest a number") << withLatest(R"("sha256":5)") << true << false << true;
    QTest::newRow("signature a list") << withLatest(R"("signature":[])") << true << false << true;
}

void TestWireForms::updateRepliesAreReadStrictly()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(bool, offerReadable);
    QFETCH(bool, available);
    const std::optional<UpdateCheckReply> reply = UpdateCheckReply::parse(body);
    QCOMPARE(reply.has_value(), readable);
    // For an unreadable reply the other two columns have no meaning and are skipped.
    if (reply) {
        QCOMPARE(reply->latest.has_value(), offerReadable);
        QCOMPARE(reply->updateAvailable, available);
    }
    // Numbers out of range are no version or size: absent, the rest of the offer stands.
    const auto outOfRange = UpdateCheckReply::parse(
        R"({"latest":{"version_code":2147483648,"size_bytes":1099511627777,"sha256":"ab"}})");
    // 2147483648 is one over 2^31 - 1 and 1099511627777 one over 2^40. Both members come back
    // empty while the digest stays, whereas a wrong type such as 19.5 above loses the offer. The
    // check needs no row data, so it simply runs again with each row.
    QCOMPARE(outOfRange->latest, (ReleaseOffer{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "ab", std::nullopt}));
}

void TestWireForms::updateQueriesReadBack_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("versionCode");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a build") << "linux" << "18" << true;
    // Fifteen digits still pass; the next row adds one and is refused.
    QTest::newRow("fifteen digits") << "windows" << "999999999999999" << true;
    QTest::newRow("sixteen digits") << "windows" << "9999999999999999" << false;
    QTest::newRow("not a number") << "windows" << "18x" << false;
    QTest::newRow("negative") << "windows" << "-1" << false;
    QTest::newRow("no version code") << "windows" << "" << false;
    QTest::newRow("no platform") << "" << "18" << false;
}

void TestWireForms::updateQueriesReadBack()
{
    QFETCH(QString, platform);
    QFETCH(QString, versionCode);
    QFETCH(bool, valid);
    const auto query = UpdateCheckQuery::parse(platform, versionCode, "2f1c5a9e-0000-4000-8000-000000000001");
    QCOMPARE(query.has_value(), valid);
    // A refused query has nothing to write, so those rows end here.
    if (!query)
        return;
    const QString written = query->pathAndQuery();
    QVERIFY(written.startsWith(ApiPaths::updateCheck + QLatin1String("?")));
    // section('?', 1) gives the part after the first question mark, the bare query string that
    // QUrlQuery expects.
    const QUrlQuery sent(written.section('?', 1));
    QCOMPARE(UpdateCheckQuery::parse(sent.queryItemValue("platform"), sent.queryItemValue("version_code"),
                                     sent.queryItemValue("device_id")),
             query);
    // The text of the version code can be reused because a number without leading zeros prints as
    // it was given: 18 gives a path ending in linux/18/solvane.zip.
    QCOMPARE(updateDownloadPath(platform, query->versionCode, "solvane.zip"),
             ApiPaths::updateDownload + platform + "/" + versionCode + "/solvane.zip");
}

void TestWireForms::changeTimes_data()
{
    QTest::addColumn<QJsonValue>("sent");
    QTest::addColumn<qint64>("read"); // -1: refused
    QTest::newRow("as a device writes it") << QJsonValue(WireTime::write(kChanged)) << kChanged;
    QTest::newRow("the first moment of 2000") << QJsonValue(WireTime::write(946684800000)) << qint64(946684800000);
    // Cut, not rounded: .042999 stays 42 ms and does not become 43.
    QTest::newRow("microseconds are cut") << QJsonValue("2026-03-04T09:30:15.042999") << kChanged;
    QTest::newRow("a trailing Z") << QJsonValue("2026-03-04T09:30:15.042Z") << kChanged;
    // Without a fraction the milliseconds are 0, hence 42 less than kChanged.
    QTest::newRow("no fraction") << QJsonValue("2026-03-04T09:30:15") << kChanged - 42;
    // An offset is refused, not converted: 09:30 at +08:00 would be 01:30 UTC.
    QTest::newRow("a zone offset") << QJsonValue("2026-03-04T09:30:15.042+08:00") << qint64(-1);
    QTest::newRow("month 13") << QJsonValue("2026-13-04T09:30:15.042") << qint64(-1);
    QTest::newRow("hour 24") << QJsonValue("2026-03-04T24:30:15.042") << qint64(-1);
    // The extra digits are zeros and would not change the time, so the refusal is about their
    // count; six digits pass above.
    QTest::newRow("ten fraction digits") << QJsonValue("2026-03-04T09:30:15.0420000000") << qint64(-1);
    QTest::newRow("a number") << QJsonValue(double(kChanged)) << qint64(-1);
}

void TestWireForms::changeTimes()
{
    QFETCH(QJsonValue, sent);
    QFETCH(qint64, read);
    // The marker -1 turns into nullopt; the accepted rows all lie after 1970, so the sign is
    // enough.
    QCOMPARE(WireTime::read(sent), read < 0 ? std::nullopt : std::optional(read));
}

void TestWireForms::pullQueries_data()
{
    QTest::addColumn<QString>("serverTime");
    QTest::addColumn<QString>("pathAndQuery");
    // An empty stamp leaves out the since parameter altogether.
    QTest::newRow("first pull asks for everything") << "" << "/api/v1/sync/pull";
    QTest::newRow("this server's stamp") << "1772600000042" << "/api/v1/sync/pull?since=1772600000042";
    QTest::newRow("space and colon encoded") << "2026-03-04 10:00:00" << "/api/v1/sync/pull?since=2026-03-04%2010%3A00%3A00";
    // A raw plus may be read as a space and a raw & would start another parameter, so both are
    // encoded; ! * ' ( ) ~ stay as they are, as in JavaScript.
    QTest::newRow("as encodeURIComponent") << "a+b&c=d/!*'()~" << "/api/v1/sync/pull?since=a%2Bb%26c%3Dd%2F!*'()~";
}

void TestWireForms::pullQueries()
{
    QFETCH(QString, serverTime);
    QFETCH(QString, pathAndQuery);
    QCOMPARE(SyncPull::pathAndQuery(serverTime), pathAndQuery);
}

void TestWireForms::syncedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("synced");
    QTest::newRow("reading record") << "read_map" << true;
    // read_map matches as a prefix, so longer keys that begin with it are synced as well.
    QTest::newRow("a prefix, not a key") << "read_map_old" << true;
    QTest::newRow("bookmark") << "bookmark.stage_01.1.1" << true;
    QTest::newRow("setting") << "settings_text_scale" << true;
    QTest::newRow("reflection") << "journal.2026-03-04" << true;
    QTest::newRow("answer") << "answer.stage_01.1.1" << true;
    QTest::newRow("prayer") << "prayer.5d1c" << true;
    // The prefix includes the dot: prayer.5d1c matches, prayer_list does not.
    QTest::newRow("the local prayer list") << "prayer_list" << false;
    QTest::newRow("answer without its dot") << "answers" << false;
    QTest::newRow("case counts") << "Read_map" << false;
    QTest::newRow("sync device id") << "device_id" << false;
    QTest::newRow("server address") << "api_base_url" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWireForms::syncedKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, synced);
    QCOMPARE(SyncedKeys::isSynced(key), synced);
}

QTEST_GUILESS_MAIN(TestWireForms)
#include "tst_wire_forms.moc"
