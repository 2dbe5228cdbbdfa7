/*
 * Builds a JSON text in one string, with a stack of open brackets that decides commas, line breaks
 * and indent. Keys, values and opening brackets go through beforeValue, which places the
 * separator, so callers never write one. Each begin call needs its matching end call, and inside
 * an object each value must follow a key.
 */
#include "json_writer.h"

namespace {

void appendEscaped(QString &out, QStringView text)
{
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A valid pair such as D83D DCD6 is copied whole and the index skips its second half,
        // which would otherwise be escaped as a lone surrogate.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            out += c;
            out += text[++i];
        } else if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u == u'\n') {
            out += u"\\n";
        } else if (u == u'\r') {
            out += u"\\r";
        } else if (u == u'\t') {
            out += u"\\t";
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029 || c.isSurrogate()) {
            // Lone surrogates are escaped so that the text survives exactly.
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
}

} // namespace

void JsonWriter::newline()
{
    m_out += u'\n';
    m_out += QString(m_levels.size() * 2, u' ');
}

void JsonWriter::beforeValue()
{
    // The key has already placed the separator and raised the count, so its value follows on the
    // same line.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.isEmpty())
        return;
    Level &level = m_levels.last();
    if (level.count++ > 0)
        m_out += level.inlined ? QStringView(u", ") : QStringView(u",");
    if (!level.inlined)
        newline();
}

void JsonWriter::open(QChar bracket, bool object, bool inlined)
{
    beforeValue();
    m_out += bracket;
    // Appended after beforeValue, so the separator is counted on the parent. A container inside an
    // inlined one is inlined too.
    m_levels.append({object, inlined || (!m_levels.isEmpty() && m_levels.last().inlined), 0});
}

void JsonWriter::close(QChar bracket)
{
    // The level is removed first, so the closing bracket gets the parent's indent. With a count of
    // 0 it follows the opening one directly, as in [].
    const Level level = m_levels.takeLast();
    if (level.count > 0 && !level.inlined)
        newline();
    m_out += bracket;
}

void JsonWriter::beginObject()
{
    open(u'{', true);
}

void JsonWriter::endObject()
{
    close(u'}');
}

void JsonWriter::beginArray()
{
    open(u'[', false);
}

void JsonWriter::beginInlineArray()
{
    open(u'[', false, true);
}

void JsonWriter::endArray()
{
    close(u']');
}

void JsonWriter::key(QStringView name)
{
    beforeValue();
    appendEscaped(m_out, name);
    m_out += u": ";
    m_afterKey = true;
}

void JsonWriter::string(QStringView value)
{
    beforeValue();
    appendEscaped(m_out, value);
}

void JsonWriter::number(qint64 value)
{
    beforeValue();
    m_out += QString::number(value);
}

void JsonWriter::null()
{
    beforeValue();
    m_out += u"null";
}

QByteArray JsonWriter::toUtf8() const
{
    return (m_out + u'\n').toUtf8();
}
