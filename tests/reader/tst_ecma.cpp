/*
 * Checks that the expressions and trimming in reader::ecma follow ECMAScript rules although PCRE
 * does the matching. A table of patterns covers the places where the two dialects differ, and
 * further tests cover captures, repeated matching, broken UTF-16 and white space. The last test
 * ties the three views of white space together: "\s", isWhiteSpace and isTrimSpace. Positions and
 * lengths are counted in UTF-16 units throughout, so an emoji takes two.
 */
#include "reader/ecma.h"

#include <QTest>

using namespace reader;

class TestEcma : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void captures();
    void matchAllAdvancesLikeAGlobalExpression();
    void loneSurrogatesMatchAsCharacters();
    void trimming_data();
    void trimming();
    void whiteSpaceClass();
};

void TestEcma::matching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("start"); // -1: no match
    QTest::addColumn<int>("length");

    // The next rows fix what ends a line for the dot: LF, CR, U+2028 and U+2029, but not U+0085.
    // In "abc\ndef" the match is "abc", length 3.
    QTest::newRow("dot stops at LF") << u"a.+"_qs << u"abc\ndef"_qs << 0 << 3;
    QTest::newRow("dot stops at CR") << u"a.+"_qs << u"ab\rc"_qs << 0 << 2;
    QTest::newRow("dot stops at U+2028") << u"a.+"_qs << u"ab\u2028c"_qs << 0 << 2;
    QTest::newRow("dot stops at U+2029") << u"a.+"_qs << u"ab\u2029c"_qs << 0 << 2;
    QTest::newRow("dot crosses U+0085") << u"a.+"_qs << u"ab\u0085c"_qs << 0 << 4;
    // One a, two units for the emoji and one b make 4.
    QTest::newRow("dot crosses an emoji") << u"a.+b"_qs << u"a😀b"_qs << 0 << 4;
    // PCRE by default also lets $ match before a final line break; ECMAScript without the
    // multiline flag does not.
    QTest::newRow("$ only at the very end") << u"c$"_qs << u"abc\n"_qs << -1 << 0;
    QTest::newRow("$ at the end") << u"c$"_qs << u"abc"_qs << 2 << 1;
    QTest::newRow("^ only at the start") << u"^b"_qs << u"a\nb"_qs << -1 << 0;
    QTest::newRow("\\s takes U+3000") << u"a\\s+b"_qs << u"a\u3000b"_qs << 0 << 3;
    QTest::newRow("\\s takes U+FEFF") << u"a\\s+b"_qs << u"a\uFEFFb"_qs << 0 << 3;
    // a, U+00A0, CR, LF, U+2028 and b make 6.
    QTest::newRow("\\s takes U+00A0 and line breaks") << u"a\\s+b"_qs << u"a\u00A0\r\n\u2028b"_qs << 0 << 6;
    QTest::newRow("\\s leaves U+0085") << u"a\\s+b"_qs << u"a\u0085b"_qs << -1 << 0;
    QTest::newRow("\\s leaves U+180E") << u"a\\s+b"_qs << u"a\u180Eb"_qs << -1 << 0;
    QTest::newRow("\\S in a class") << u"[\\S]+"_qs << u"  ab\u3000"_qs << 2 << 2;
    QTest::newRow("[\\s\\S] crosses lines") << u"a[\\s\\S]*?c"_qs << u"a\n\u2028bc c"_qs << 0 << 5;
    QTest::newRow("lazy quantifier") << u"<.+?>"_qs << u"<a><b>"_qs << 0 << 3;
    // In PCRE "\v" stands for a whole class of vertical white space, line feed included. Here it
    // must be the single character U+000B, which the next row confirms.
    QTest::newRow("\\v is a vertical tab") << u"a\\vb"_qs << u"a\u000Bb"_qs << 0 << 3;
    QTest::newRow("\\v is not a line break") << u"a\\vb"_qs << u"a\nb"_qs << -1 << 0;
    QTest::newRow("\\u escape") << u"\\u3010x"_qs << u"【x"_qs << 0 << 2;
    // PCRE reads "\h" as horizontal white space and would match the space at 0; the expected match
    // is the letter at 1.
    QTest::newRow("\\h is the letter h") << u"\\h"_qs << u" h"_qs << 1 << 1;
    // PCRE takes a "]" right after "[" or "[^" as a member of the class. In ECMAScript it closes
    // the class, so "[^]" is any character and "[]" is none.
    QTest::newRow("[^] matches a line break") << u"a[^]b"_qs << u"a\nb"_qs << 0 << 3;
    QTest::newRow("[] never matches") << u"a[]"_qs << u"a]"_qs << -1 << 0;
    QTest::newRow("[ inside a class") << u"[[:]+"_qs << u"x[:"_qs << 1 << 2;
    QTest::newRow("\\d is ASCII only") << u"\\d"_qs << u"١2"_qs << 1 << 1;
    // Starts at 1, after the x: four characters, the colon, the U+3000 taken by "\s*", 真 and the
    // line break make 8.
    QTest::newRow("full-width colon class") << u"核心视角[：:]\\s*(.+?)(?:\\n|$)"_qs
                                          << u"x核心视角：\u3000真\n"_qs << 1 << 8;
}

void TestEcma::matching()
{
    QFETCH(QString, pattern);
    QFETCH(QString, subject);
    QFETCH(int, start);
    QFETCH(int, length);
    const ecma::Regex re(pattern);
    // Shows the translated pattern too, since a translation error is hard to see from the source
    // pattern alone.
    QVERIFY2(re.isValid(), qPrintable(re.errorString() + u" in " + re.pcrePattern()));
    const ecma::Match m = re.match(subject);
    QCOMPARE(m.hasMatch(), start >= 0);
    if (start >= 0) {
        QCOMPARE(m.start(), start);
        QCOMPARE(m.end() - m.start(), length);
    }
}

// A group that took no part in the match, and a number beyond the last group, both give an invalid
// capture; reading the former gives a null view. Callers can thus tell "not matched" from "matched
// empty text".
void TestEcma::captures()
{
    const ecma::Regex re(u"(a)|(b)");
    const QString subject = u"xb"_qs;
    const ecma::Match m = re.match(subject);
    QVERIFY(m.hasMatch());
    QVERIFY(!m.group(1).isValid());
    QVERIFY(m.group(1).in(subject).isNull());
    QCOMPARE(m.group(2).in(subject), u"b");
    QVERIFY(!m.group(7).isValid());
    QVERIFY(!re.match(subject, 3).hasMatch()); // past the end
    QVERIFY(re.match(subject, 1).hasMatch());
}

void TestEcma::matchAllAdvancesLikeAGlobalExpression()
{
    // An empty match moves on by one character and is not retried for a longer one.
    const QString subject = u"ab😀"_qs;
    QList<qsizetype> starts;
    for (const ecma::Match &m : ecma::Regex(u"x*").matchAll(subject))
        starts.append(m.start());
    // The step from 2 to 4 passes the emoji as one character instead of stopping between its
    // surrogates; 4 is the empty match at the end of the text.
    QCOMPARE(starts, (QList<qsizetype>{0, 1, 2, 4}));

    const QList<ecma::Match> words = ecma::Regex(u"\\w+").matchAll(u"ab cd  e");
    QCOMPARE(words.size(), 3);
    QCOMPARE(words[2].start(), 7);
}

void TestEcma::loneSurrogatesMatchAsCharacters()
{
    // PCRE2 refuses text that is not valid UTF-16; the engine this mimics does not.
    QString subject = u"核心视角：x"_qs;
    // Index 5 is just after the colon, so the lone surrogate is the first unit the group captures.
    subject.insert(5, QChar(0xD800));
    const ecma::Regex re(u"核心视角[：:]\\s*(.+?)(?:\\n|$)");
    const ecma::Match m = re.match(subject);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.group(1).in(subject), subject.sliced(5)); // the lone surrogate is kept
    // The low surrogate is appended after x, so the two halves do not form a pair and the text now
    // holds two lone surrogates.
    QCOMPARE(re.matchAll(QString(subject + QChar(0xDC00))).size(), 1);
}

void TestEcma::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << u" \t\r\n a b \n"_qs << u"a b"_qs;
    QTest::newRow("ideographic space") << u"\u3000文字\u3000"_qs << u"文字"_qs;
    // U+0085 is trimmed although "\s" does not match it; whiteSpaceClass checks the same
    // exception.
    QTest::newRow("BOM and NEL") << u"\uFEFF\u0085x\u0085\uFEFF"_qs << u"x"_qs;
    QTest::newRow("no-break and narrow spaces") << u"\u00A0\u202Fx\u205F\u2009"_qs << u"x"_qs;
    QTest::newRow("line and paragraph separators") << u"\u2028x\u2029"_qs << u"x"_qs;
    QTest::newRow("zero-width space stays") << u"\u200Bx"_qs << u"\u200Bx"_qs;
    QTest::newRow("only white space") << u" \u3000 "_qs << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestEcma::trimming()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ecma::trimmed(text).toString(), expected);
}

void TestEcma::whiteSpaceClass()
{
    // The trim set is "\s" plus U+0085, and "\s" agrees with isWhiteSpace everywhere.
    const ecma::Regex space(u"^\\s$");
    // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString s = QChar(char16_t(c));
        const bool inClass = space.match(s).hasMatch();
        QVERIFY2(inClass == ecma::isWhiteSpace(char16_t(c)), qPrintable(QString::number(uint(c), 16)));
        QCOMPARE(ecma::isTrimSpace(char16_t(c)), inClass || c == 0x85);
    }
}

// No application object is created; the tests only work on strings.
QTEST_APPLESS_MAIN(TestEcma)
#include "tst_ecma.moc"
