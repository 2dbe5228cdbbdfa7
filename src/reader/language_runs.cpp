/*
 * Cuts text into runs in one pass from left to right: splitTextByLanguage classes each code unit
 * with languageClass and closes a run where the class changes.
 */
#include "reader/language_runs.h"

namespace reader {

LanguageClass languageClass(char16_t unit)
{
    if (unit >= 0x0590 && unit <= 0x05FF)
        return LanguageClass::Hebrew;
    if ((unit >= 0x0370 && unit <= 0x03FF) || (unit >= 0x1F00 && unit <= 0x1FFF))
        return LanguageClass::Greek;
    return LanguageClass::Other;
}

QStringView languageClassName(LanguageClass cls)
{
    switch (cls) {
    case LanguageClass::Greek:
        return u"greek";
    case LanguageClass::Hebrew:
        return u"hebrew";
    case LanguageClass::Other:
        break;
    }
    return u"other";
}

QList<LanguageRun> splitTextByLanguage(QStringView text)
{
    QList<LanguageRun> runs;
    qsizetype start = 0;
    LanguageClass current = LanguageClass::Other;
    // Each call moves start up to end, so the runs adjoin without gaps. The length test matters
    // when the text opens with Greek or Hebrew: the initial Other run is then empty and must not
    // be added.
    auto flush = [&](qsizetype end) {
        if (end > start)
            runs.append({current, start, text.sliced(start, end - start).toString()});
        start = end;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const LanguageClass cls = languageClass(text[i].unicode());
        if (cls != current) {
            flush(i);
            current = cls;
        }
    }
    flush(text.size());
    return runs;
}

} // namespace reader
