/*
 * Turns JSON text into QVariant values with a recursive descent parser that makes a single pass
 * over the bytes. TypedJson::parse() builds one Parser for each call; document() reads one value,
 * and parseValue() picks the reader from the value's first character, with objects and arrays
 * calling back into it for their contents. The readers share the cursor m_at, which moves forward
 * only. The first failure is recorded with its offset and passed up as an empty optional, so a
 * caller gets the complete value or none.
 */
#include "protocol/typed_json.h"

#include <QVariantList>
#include <QVariantMap>
#include <cmath>

namespace {

// Deep enough for any reply; bounded so hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 128;

// Points into the text it is given without copying it, so the QByteArray must outlive the parser
// and stay unchanged. Good for one document, since the cursor and the error are not reset.
class Parser
{
public:
    explicit Parser(const QByteArray &text)
        : m_at(text.constData())
        , m_end(text.constData() + text.size())
        , m_begin(text.constData())
    {
    }

    std::optional<QVariant> document()
    {
        std::optional<QVariant> value = parseValue(0);
        skipSpace();
        // Trailing white space is accepted, but "1 2" fails here. After an earlier failure the
        // test is skipped and that error stands.
        if (value && m_at != m_end)
            return fail("unexpected text after the value");
        return value;
    }

    QString error() const { return m_error; }

private:
    // Keeps the first message, the one nearest the cause, and returns nullopt so that readers with
    // different result types can return it directly.
    std::nullopt_t fail(const char *what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at offset %2").arg(QLatin1String(what)).arg(m_at - m_begin);
        return std::nullopt;
    }

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    // The length is tested first so that the comparison stays inside the text. What follows the
    // word is left to the caller: "truex" reads as true, then document() refuses the x.
    bool consume(const char *word)
    {
        const qsizetype length = qstrlen(word);
        if (m_end - m_at < length || qstrncmp(m_at, word, length) != 0)
            return false;
        m_at += length;
        return true;
    }

    // The depth counts the containers around the value: 0 at the top, so an outermost array runs
    // at 1, a 128th nested level is accepted and a 129th refused.
    std::optional<QVariant> parseValue(int depth)
    {
        skipSpace();
        if (m_at == m_end)
            return fail("value expected");
        switch (*m_at) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            std::optional<QString> text = parseString();
            return text ? std::optional<QVariant>(*text) : std::nullopt;
        }
        case 't':
            return consume("true") ? std::optional<QVariant>(true) : fail("invalid literal");
        case 'f':
            return consume("false") ? std::optional<QVariant>(false) : fail("invalid literal");
        case 'n':
            // A null is a present optional holding nullptr, which keeps it apart from the empty
            // optional that means failure.
            return consume("null") ? std::optional<QVariant>(QVariant::fromValue(nullptr))
                                   : fail("invalid literal");
        default:
            return parseNumber();
        }
    }

    std::optional<QVariant> parseObject(int depth)
    {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        ++m_at; // '{'
        QVariantMap object;
        skipSpace();
        if (m_at != m_end && *m_at == '}') {
            ++m_at;
            return object;
        }
        while (true) {
            skipSpace();
            // Also reached after a comma, so {"a":1,} fails here instead of ending the object.
            if (m_at == m_end || *m_at != '"')
                return fail("member name expected");
            const std::optional<QString> name = parseString();
            if (!name)
                return std::nullopt;
            skipSpace();
            if (m_at == m_end || *m_at++ != ':')
                return fail("':' expected");
            std::optional<QVariant> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            // A repeated name replaces the earlier value: {"a":1,"a":2} gives 2.
            object.insert(*name, *value);
            skipSpace();
            if (m_at == m_end)
                return fail("'}' expected");
            const char next = *m_at++;
            if (next == '}')
                return object;
            if (next != ',')
                return fail("',' or '}' expected");
        }
    }

    std::optional<QVariant> parseArray(int depth)
    {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        ++m_at; // '['
        QVariantList array;
        skipSpace();
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            return array;
        }
        while (true) {
            // A trailing comma fails here: in [1,] the bracket reaches parseNumber(), which finds
            // no digit.
            std::optional<QVariant> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            array.append(*value);
            skipSpace();
            if (m_at == m_end)
                return fail("']' expected");
            const char next = *m_at++;
            if (next == ']')
                return array;
            if (next != ',')
                return fail("',' or ']' expected");
        }
    }

    std::optional<int> hexDigit(char c) const
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return std::nullopt;
    }

    // Copies plain stretches in one go: run marks where the pending one starts, and flush()
    // appends it at an escape or at the closing quote. Going byte by byte works because no byte of
    // a multi-byte UTF-8 character equals a quote or a backslash.
    std::optional<QString> parseString()
    {
        ++m_at; // '"'
        QString text;
        const char *run = m_at; // raw UTF-8 not yet appended
        auto flush = [&] { text += QString::fromUtf8(run, m_at - run); };
        while (m_at != m_end) {
            // Unsigned, because where char is signed the bytes of non-ASCII text are negative and
            // would be taken for control characters below.
            const unsigned char c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                flush();
                ++m_at;
                return text;
            }
            if (c < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                ++m_at;
                continue;
            }
            flush();
            // A backslash as the last byte leaves the loop and is reported as an unterminated
            // string.
            if (++m_at == m_end)
                break;
            const char escape = *m_at++;
            switch (escape) {
            case '"': text += u'"'; break;
            case '\\': text += u'\\'; break;
            case '/': text += u'/'; break;
            case 'b': text += u'\b'; break;
            case 'f': text += u'\f'; break;
            case 'n': text += u'\n'; break;
            case 'r': text += u'\r'; break;
            case 't': text += u'\t'; break;
            case 'u': {
                if (m_end - m_at < 4)
                    return fail("short \\u escape");
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const std::optional<int> digit = hexDigit(*m_at++);
                    if (!digit)
                        return fail("invalid \\u escape");
                    unit = char16_t(unit * 16 + *digit);
                }
                // Surrogate pairs arrive as two escapes and join up in UTF-16.
                text += QChar(unit);
                break;
            }
            default:
                return fail("invalid escape");
            }
            // The next raw stretch starts after the escape; without this the escape's own
            // characters would be appended as well.
            run = m_at;
        }
        return fail("unterminated string");
    }

    std::optional<QVariant> parseNumber()
    {
        const char *start = m_at;
        auto digits = [this] {
            const char *from = m_at;
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
            return m_at - from;
        };
        if (m_at != m_end && *m_at == '-')
            ++m_at;
        // A leading zero stands alone: of "01" just the 0 is taken, and the 1 is left for the
        // caller to refuse.
        if (m_at != m_end && *m_at == '0')
            ++m_at;
        else if (digits() == 0)
            return fail("invalid value");
        bool integral = true;
        if (m_at != m_end && *m_at == '.') {
            ++m_at;
            integral = false;
            if (digits() == 0)
                return fail("digits expected after '.'");
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            integral = false;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (digits() == 0)
                return fail("digits expected in the exponent");
        }
        const QByteArray literal(start, m_at - start);
        bool ok = false;
        if (integral) {
            const qint64 number = literal.toLongLong(&ok);
            if (ok)
                return QVariant(number);
        }
        // Integers beyond qint64 come here too: 9223372036854775808 is one too large and becomes a
        // double. A literal such as 1e999 exceeds even a double and is an error.
        const double number = literal.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return fail("number out of range");
        return QVariant(number);
    }

    const char *m_at;
    const char *m_end;
    const char *m_begin;
    QString m_error;
};

} // namespace

// The error is written on failure alone, so a success leaves the caller's string as it was.
std::optional<QVariant> TypedJson::parse(const QByteArray &text, QString *error)
{
    Parser parser(text);
    std::optional<QVariant> value = parser.document();
    if (!value && error)
        *error = parser.error();
    return value;
}
