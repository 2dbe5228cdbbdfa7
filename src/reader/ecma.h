#pragma once

// The handbook's text rules were written for an ECMAScript engine; QRegularExpression
// is PCRE2 and differs from it on ".", "\s", "$", "\v", "\u" and on lone surrogates in
// the subject. Every expression and every trim of the reader goes through this file.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>

namespace reader::ecma {

// "\s" of ECMAScript: the white-space and line-terminator characters.
bool isWhiteSpace(char16_t c);

// The characters that trimming removes: "\s" plus U+0085.
bool isTrimSpace(char16_t c);

QStringView trimmed(QStringView text);
QString trimmedString(QStringView text);

// Splits on "\n", keeping empty pieces; a text without "\n" is one piece.
QList<QStringView> splitLines(QStringView text);

// Rewrites an expression in ECMAScript syntax (no flags: case-sensitive, not
// multi-line) into an equivalent PCRE2 expression.
QString toPcre(QStringView ecmaPattern);

struct Span
{
    qsizetype start = -1;
    qsizetype end = -1;

    bool isValid() const { return start >= 0; }
    qsizetype length() const { return end - start; }
    QStringView in(QStringView subject) const
    {
        return isValid() ? subject.sliced(start, end - start) : QStringView();
    }
};

struct Match
{
    // Index 0 is the whole match; a group that took no part is an invalid span.
    QVarLengthArray<Span, 4> groups;

    bool hasMatch() const { return !groups.isEmpty() && groups[0].isValid(); }
    qsizetype start() const { return groups[0].start; }
    qsizetype end() const { return groups[0].end; }
    Span group(int n) const { return n < groups.size() ? groups[n] : Span(); }
};

// An expression with ECMAScript matching rules. Matching is by UTF-16 offset into
// the caller's text; lone surrogates in the text match as ordinary characters.
class Regex
{
public:
    explicit Regex(QStringView ecmaPattern);

    bool isValid() const { return m_re.isValid(); }
    QString errorString() const { return m_re.errorString(); }
    QString pcrePattern() const { return m_re.pattern(); }

    // The first match at or after `from`, like exec() with lastIndex = from.
    Match match(QStringView subject, qsizetype from = 0) const;

    // All non-overlapping matches, left to right, as a global expression finds them.
    QList<Match> matchAll(QStringView subject) const;

    // The same matches handed over one by one, without collecting them.
    void forEachMatch(QStringView subject, const std::function<void(const Match &)> &visit) const;

private:
    Match matchPrepared(QStringView prepared, qsizetype from) const;

    QRegularExpression m_re;
};

} // namespace reader::ecma
