#include "ui/text/reading_faces.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace ReadingFaces {

namespace {

bool systemHasChinese(const QString &family)
{
    // Asked each time: fonts can be installed while the program runs, and the list is short.
    return QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(family)
           || QFontDatabase::families(QFontDatabase::TraditionalChinese).contains(family);
}

} // namespace

QStringList candidates(Typeface typeface)
{
    switch (typeface) {
    case Typeface::Hei:
        return {kDefaultFamily};
    case Typeface::Song:
        return {u"SimSun"_s, u"NSimSun"_s, u"Noto Serif CJK SC"_s, u"Source Han Serif SC"_s, u"AR PL UMing CN"_s};
    case Typeface::Kai:
        return {u"KaiTi"_s, u"STKaiti"_s, u"AR PL UKai CN"_s, u"AR PL KaitiM GB"_s};
    }
    return {};
}

bool isPresent(Typeface typeface, const std::function<bool(const QString &)> &hasChinese)
{
    const QStringList faces = candidates(typeface);
    return std::any_of(faces.begin(), faces.end(), hasChinese);
}

QString pick(Typeface typeface, const std::function<bool(const QString &)> &hasChinese)
{
    // The default face is always there (substituted when missing); every other one must be.
    for (int plainer = int(typeface); plainer > int(Typeface::Hei); --plainer) {
        for (const QString &face : candidates(Typeface(plainer))) {
            if (hasChinese(face))
                return face;
        }
    }
    return kDefaultFamily;
}

QString installedFamily(Typeface typeface)
{
    return pick(typeface, systemHasChinese);
}

bool isInstalled(Typeface typeface)
{
    return typeface == Typeface::Hei || isPresent(typeface, systemHasChinese);
}

} // namespace ReadingFaces
