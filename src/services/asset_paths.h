#pragma once

#include <QString>
#include <QStringBuilder>
#include <QStringView>

// Where each handbook file sits among the assets; the one place that builds these
// paths. Header-only, so that the content tool finds the files as the program does.
namespace AssetPaths {

using namespace Qt::StringLiterals;

inline QString index() { return u"assets/data/index.json"_s; }
inline QString preface() { return u"assets/data/preface.json"_s; }
inline QString conclusion() { return u"assets/data/conclusion.json"_s; }
inline QString lamps() { return u"assets/data/lamps_index.json"_s; }        // the weekday devotionals
inline QString stagesIndex() { return u"assets/data/stages_index.json"_s; } // the devotionals' stage themes
// The section ids earlier releases shipped, and where the moved ones went.
inline QString sectionIds() { return u"assets/data/section_ids.json"_s; }

// "assets/data/stage_NN.json" for a stage id: "stage_" removed, the rest
// left-padded with "0" to two characters.
inline QString stageFile(QStringView stageId)
{
    QString number = stageId.toString().remove(u"stage_"_s);
    if (number.size() < 2)
        number = QString(2 - number.size(), u'0') + number;
    return u"assets/data/stage_" % number % u".json";
}

} // namespace AssetPaths
