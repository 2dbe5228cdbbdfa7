/*
 * Runs ECMAScript patterns on QRegularExpression, whose engine is PCRE2, and supplies white space
 * tests, trimming and line splitting to go with them. The Regex constructor translates the pattern
 * once through toPcre(). match() and forEachMatch() first replace lone surrogates in the subject,
 * then call matchPrepared(), which expects that repair to be done; matchAll() collects what
 * forEachMatch() visits. The repair keeps the length, so the offsets in a Match hold for the
 * caller's own text.
 */
#include "reader/ecma.h"

#include <QStringBuilder>

namespace reader::ecma {

namespace {

// "\s" and its complement as the inside of a PCRE2 character class.
constexpr QStringView kWhiteSpaceClass =
    u"\\t\\n\\x{0B}\\f\\r\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
    u"\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}";
// Spelled out because a negated set cannot be nested in a class such as [\S,]. The surrogates
// U+D800 to U+DFFF are left out, as PCRE2 does not accept them as characters. Must stay the exact
// complement of kWhiteSpaceClass.
constexpr QStringView kNonWhiteSpaceClass =
    u"\\x{0}-\\x{8}\\x{E}-\\x{1F}\\x{21}-\\x{9F}\\x{A1}-\\x{167F}\\x{1681}-\\x{1FFF}"
    u"\\x{200B}-\\x{2027}\\x{202A}-\\x{202E}\\x{2030}-\\x{205E}\\x{2060}-\\x{2FFF}"
    u"\\x{3001}-\\x{D7FF}\\x{E000}-\\x{FEFE}\\x{FF00}-\\x{10FFFF}";
// Names the four ECMAScript line terminators, so that the dot does not depend on PCRE2's own
// newline setting.
constexpr QStringView kDot = u"[^\\n\\r\\x{2028}\\x{2029}]";

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// False when the text ends too early, which lets the callers fall back to a plain letter.
bool hexDigitsAt(QStringView s, qsizetype at, qsizetype count)
{
    if (at + count > s.size())
        return false;
    for (qsizetype k = at; k < at + count; ++k) {
        if (!isHex(s[k]))
            return false;
    }
    return true;
}

// Appends the PCRE2 form of the escape at p[i] (p[i] is the backslash) and
// returns the index after it.
qsizetype translateEscape(QStringView p, qsizetype i, bool inClass, QString &out)
{
    // A backslash that ends the pattern is written as an escaped, literal one.
    if (i + 1 >= p.size()) {
        out += u"\\\\";
        return i + 1;
    }
    const QChar e = p[i + 1];
    switch (e.unicode()) {
    case u's':
        // Inside a class the brackets are already open, so just the members are added.
        if (inClass)
            out += kWhiteSpaceClass;
        else
            out += u'[' % kWhiteSpaceClass % u']';
        return i + 2;
    case u'S':
        if (inClass)
            out += kNonWhiteSpaceClass;
        else
            out += u"[^" % kWhiteSpaceClass % u']';
        return i + 2;
    case u'v':
        out += u"\\x{0B}";
        return i + 2;
    case u'u':
        if (hexDigitsAt(p, i + 2, 4)) {
            out += u"\\x{" % p.sliced(i + 2, 4) % u'}';
            return i + 6;
        }
        out += u'u';
        return i + 2;
    case u'x':
        if (hexDigitsAt(p, i + 2, 2)) {
            out += u"\\x{" % p.sliced(i + 2, 2) % u'}';
            return i + 4;
        }
        out += u'x';
        return i + 2;
    case u'c':
        if (i + 2 < p.size() && p[i + 2].isLetter() && p[i + 2].unicode() < 128) {
            out += p.sliced(i, 3);
            return i + 3;
        }
        // Without a letter after it, the backslash is literal and just that one unit is consumed,
        // so the c is read next as an ordinary character.
        out += u"\\\\";
        return i + 1;
    case u'd': case u'D': case u'w': case u'W': case u'b': case u'B':
    case u'f': case u'n': case u'r': case u't': case u'k':
        out += p.sliced(i, 2);
        return i + 2;
    default:
        break;
    }
    // Only the first digit is taken with the backslash; any further ones are copied by the main
    // loop, so \12 comes out unchanged.
    if (e.unicode() >= u'0' && e.unicode() <= u'9') {
        out += p.sliced(i, 2);
        return i + 2;
    }
    // Any other escaped letter is the letter itself in ECMAScript, while PCRE2
    // gives many of them a meaning (\h, \z, \A, \K, \Q, ...).
    if (e.isLetter())
        out += e;
    else
        out += p.sliced(i, 2);
    return i + 2;
}

// A copy of the text with every lone surrogate replaced by U+FFFD, which PCRE2
// accepts and which, like a lone surrogate, is neither white space nor a line
// terminator. Offsets stay the same. Empty when the text needs no change.
QString withoutLoneSurrogates(QStringView s)
{
    QString copy;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!c.isSurrogate())
            continue;
        // A proper pair is stepped over as a whole, or its low half would look like a lone
        // surrogate in the next round.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // The copy is made at the first lone surrogate, so ordinary text costs no allocation and a
        // null result tells the caller to use the original.
        if (copy.isNull())
            copy = s.toString();
        copy[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

} // namespace

// Accepts the same characters as kWhiteSpaceClass; change the two together, or \s and this test
// will disagree.
bool isWhiteSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0xA0)
        return false;
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029
        || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Adds U+0085, which is therefore trimmed although \s in a pattern does not match it.
bool isTrimSpace(char16_t c)
{
    return c == 0x85 || isWhiteSpace(c);
}

// The result is a view into the caller's text and must not outlive it. For text that is all white
// space the first loop runs to the end and the view is empty.
QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isTrimSpace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

QString trimmedString(QStringView text)
{
    return trimmed(text).toString();
}

// The views point into the text. A final newline yields an empty last line, and a carriage return
// stays on its line.
QList<QStringView> splitLines(QStringView text)
{
    return text.split(u'\n');
}

// Copies the pattern in one pass, rewriting what the two dialects read differently. inClass tells
// whether the position is between brackets, where the dot and the dollar are plain characters.
QString toPcre(QStringView p)
{
    QString out;
    out.reserve(p.size() * 2);
    bool inClass = false;
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        if (c == u'\\') {
            i = translateEscape(p, i, inClass, out);
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            // A bracket inside a class is literal in ECMAScript, but PCRE2 could take "[:" for the
            // start of a POSIX class name, so it is escaped.
            out += c == u'[' ? QStringView(u"\\[") : QStringView(&c, 1);
            ++i;
            continue;
        }
        if (c == u'[') {
            // "[]" never matches and "[^]" matches anything in ECMAScript; PCRE2
            // would read the "]" as a literal member.
            if (p.sliced(i).startsWith(u"[]")) {
                out += u"(?!)";
                i += 2;
                continue;
            }
            if (p.sliced(i).startsWith(u"[^]")) {
                out += u"[\\x{0}-\\x{10FFFF}]";
                i += 3;
                continue;
            }
            inClass = true;
            const bool negated = i + 1 < p.size() && p[i + 1] == u'^';
            out += negated ? QStringView(u"[^") : QStringView(u"[");
            i += negated ? 2 : 1;
            continue;
        }
        // PCRE2's own $ also matches before a final newline, while \z matches at the very end
        // alone: a$ must not match "a\n".
        if (c == u'.')
            out += kDot;
        else if (c == u'$')
            out += u"\\z";
        else
            out += c;
        ++i;
    }
    return out;
}

Regex::Regex(QStringView ecmaPattern)
    : m_re(toPcre(ecmaPattern))
{
    // Compiles the pattern now instead of during the first matches.
    m_re.optimize();
}

Match Regex::match(QStringView subject, qsizetype from) const
{
    // The copy lives until the call returns, which is enough because the result holds offsets and
    // no views.
    const QString repaired = withoutLoneSurrogates(subject);
    return matchPrepared(repaired.isNull() ? subject : QStringView(repaired), from);
}

QList<Match> Regex::matchAll(QStringView subject) const
{
    QList<Match> matches;
    forEachMatch(subject, [&matches](const Match &m) { matches.append(m); });
    return matches;
}

void Regex::forEachMatch(QStringView subject, const std::function<void(const Match &)> &visit) const
{
    // Repaired once for the whole scan, not again for each match.
    const QString repaired = withoutLoneSurrogates(subject);
    const QStringView prepared = repaired.isNull() ? subject : QStringView(repaired);
    qsizetype from = 0;
    while (from <= prepared.size()) {
        const Match m = matchPrepared(prepared, from);
        if (!m.hasMatch())
            break;
        // An empty match would be found again at the same place forever, hence the extra step
        // below. With x* on "ab" the matches lie at 0, 1 and 2; then from is 3 and the loop ends.
        from = m.end();
        if (m.end() == m.start()) {
            // An empty match moves on by one character, never into a surrogate pair.
            const bool pair = from + 1 < prepared.size() && prepared[from].isHighSurrogate()
                && prepared[from + 1].isLowSurrogate();
            from += pair ? 2 : 1;
        }
        visit(m);
    }
}

Match Regex::matchPrepared(QStringView prepared, qsizetype from) const
{
    Match result;
    // A pattern that PCRE2 rejects simply matches nothing here, as does a start beyond the end.
    if (from > prepared.size() || !m_re.isValid())
        return result;
    // The option skips Qt's check for valid UTF-16, and matching malformed text that way is
    // undefined, so the subject must already be free of lone surrogates.
    const QRegularExpressionMatch m = m_re.match(prepared, from, QRegularExpression::NormalMatch,
                                                 QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!m.hasMatch())
        return result;
    // captureCount() leaves out the whole match, which is group 0, hence the one added.
    const int count = m_re.captureCount() + 1;
    result.groups.reserve(count);
    for (int n = 0; n < count; ++n) {
        const qsizetype start = m.capturedStart(n);
        // A group that took no part has a start of -1 and gets a default Span, so the groups keep
        // their numbers.
        result.groups.append(start < 0 ? Span() : Span{start, m.capturedEnd(n)});
    }
    return result;
}

} // namespace reader::ecma
