/*
 * Only the first line is tested against the heading expression, so a heading further down stays in
 * the text.
 */
#include "reader/footprint.h"

#include "reader/ecma.h"

namespace reader {

QString footprintCardText(QStringView text)
{
    static const ecma::Regex headingLine(u"^👣\\s*【过来人的脚印】\\s*$");
    const qsizetype newline = text.indexOf(u'\n');
    const QStringView firstLine = newline < 0 ? text : text.first(newline);
    if (headingLine.match(ecma::trimmed(firstLine)).hasMatch())
        text = newline < 0 ? QStringView() : text.sliced(newline + 1);
    return ecma::trimmedString(text);
}

} // namespace reader
