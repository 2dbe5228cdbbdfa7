/*
 * Checks how splitTextByLanguage cuts a text into runs of Greek, Hebrew and other characters. Each
 * data row holds a text and its expected runs, written as class name, colon and text; runs()
 * rebuilds that form from the result and compares the two lists. On the way it adds up the run
 * lengths, so that a gap or an overlap fails as well.
 */
#include "reader/language_runs.h"

#include <QTest>

using namespace reader;

class TestLanguageRuns : public QObject
{
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
};

void TestLanguageRuns::runs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs"); // "class:text"

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("Chinese with a Greek word")
        << u"原文 λόγος 是道"_qs << QStringList{u"other:原文 "_qs, u"greek:λόγος"_qs, u"other: 是道"_qs};
    QTest::newRow("space between two Greek words is other")
        << u"ἐν ἀρχῇ"_qs << QStringList{u"greek:ἐν"_qs, u"other: "_qs, u"greek:ἀρχῇ"_qs};
    QTest::newRow("Hebrew with vowel points is one run")
        << u"即 שָׁלוֹם。"_qs << QStringList{u"other:即 "_qs, u"hebrew:שָׁלוֹם"_qs, u"other:。"_qs};
    QTest::newRow("polytonic Greek") << u"ὁ λόγος"_qs << QStringList{u"greek:ὁ"_qs, u"other: "_qs, u"greek:λόγος"_qs};
    QTest::newRow("entirely Greek") << u"ἀγάπη"_qs << QStringList{u"greek:ἀγάπη"_qs};
    QTest::newRow("Greek then Hebrew directly") << u"αא"_qs << QStringList{u"greek:α"_qs, u"hebrew:א"_qs};
    // The emoji takes two UTF-16 units, so these runs start at 0, 1 and 3.
    QTest::newRow("emoji surrogates stay other, beside Greek")
        << u"α😀β"_qs << QStringList{u"greek:α"_qs, u"other:😀"_qs, u"greek:β"_qs};
    // Holds the first and last character of each range beside its outer neighbours. Neighbours of
    // the same class join: U+0400 and U+058F make one run.
    QTest::newRow("range edges")
        << u"\u036F\u0370\u03FF\u0400\u058F\u0590\u05FF\u0600\u1EFF\u1F00\u1FFF\u2000"_qs
        << QStringList{u"other:\u036F"_qs, u"greek:\u0370\u03FF"_qs, u"other:\u0400\u058F"_qs,
                       u"hebrew:\u0590\u05FF"_qs, u"other:\u0600\u1EFF"_qs, u"greek:\u1F00\u1FFF"_qs,
                       u"other:\u2000"_qs};
}

void TestLanguageRuns::runs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QStringList got;
    qsizetype position = 0;
    for (const LanguageRun &run : splitTextByLanguage(text)) {
        got.append(languageClassName(run.cls) + u':' + run.text);
        // Positions count UTF-16 units, and each run must start where the one before it ended.
        QCOMPARE(run.start, position);
        position += run.text.size();
    }
    QCOMPARE(got, runs);
}

QTEST_APPLESS_MAIN(TestLanguageRuns)
#include "tst_language_runs.moc"
