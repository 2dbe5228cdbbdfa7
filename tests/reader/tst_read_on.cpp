#include "reader/read_on.h"

#include <QJsonDocument>
#include <QTest>

// Where reading goes on after each section: the grid's order (walker notes last),
// then the stopover, then the next stage.
class TestReadOn : public QObject
{
    Q_OBJECT

private slots:
    void chain_data();
    void chain();
};

namespace {

QJsonObject stageFile(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The walker notes come second in the file and last in the grid.
const char *const kWithStopover = R"({"sections":[
    {"id":"3.1","title":"一","content":"x"},
    {"id":"3.xingzhe","title":"行者须知","content":"x"},
    {"id":"3.2","title":"二","content":"x"},
    {"id":"3.驻足","title":"驻足","content":"x"}]})";
const char *const kWithoutStopover = R"({"sections":[
    {"id":"4.1","title":"一","content":"x"},
    {"id":"4.2","title":"二","content":"x"}]})";

} // namespace

void TestReadOn::chain_data()
{
    using Kind = reader::ReadOn::Kind;
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("next"); // the section it leads to, for Kind::Section

    QTest::newRow("first to second") << kWithStopover << "3.1" << int(Kind::Section) << "3.2";
    QTest::newRow("second to walker notes") << kWithStopover << "3.2" << int(Kind::Section) << "3.xingzhe";
    QTest::newRow("walker notes to stopover") << kWithStopover << "3.xingzhe" << int(Kind::Stopover) << "";
    QTest::newRow("stopover to next stage") << kWithStopover << u"3.驻足"_qs << int(Kind::NextStage) << "";
    QTest::newRow("last without stopover") << kWithoutStopover << "4.2" << int(Kind::NextStage) << "";
    QTest::newRow("not in the stage") << kWithStopover << "9.9" << int(Kind::None) << "";
}

void TestReadOn::chain()
{
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(int, kind);
    QFETCH(QString, next);
    const reader::StageLayout layout = reader::layoutStage(stageFile(file.toUtf8().constData()));
    const reader::ReadOn readOn = reader::readOnAfter(layout, section);
    QCOMPARE(int(readOn.kind), kind);
    if (readOn.kind == reader::ReadOn::Kind::Section)
        QCOMPARE(layout.sections.at(readOn.position).id, next);
}

QTEST_APPLESS_MAIN(TestReadOn)
#include "tst_read_on.moc"
