#pragma once

// Greek and Hebrew words inside Chinese text are set in their own font: the text is
// cut into maximal runs of one language class, by UTF-16 code unit (so an emoji's
// two surrogates are both "other").

#include <QList>
#include <QString>
#include <QStringView>

namespace reader {

enum class LanguageClass { Other, Greek, Hebrew };

LanguageClass languageClass(char16_t unit);
QStringView languageClassName(LanguageClass cls); // "other", "greek", "hebrew"

struct LanguageRun
{
    LanguageClass cls = LanguageClass::Other;
    qsizetype start = 0;
    QString text;

    friend bool operator==(const LanguageRun &, const LanguageRun &) = default;
};

// No runs for an empty text; the runs' texts joined give the text back.
QList<LanguageRun> splitTextByLanguage(QStringView text);

} // namespace reader
