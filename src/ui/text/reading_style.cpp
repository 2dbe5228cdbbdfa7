/*
 * Holds the chosen option of each aspect in m_choices and derives the families, weight and line
 * sizes that views bind to. A choice made in a view comes through choose(), which stores it; one
 * brought by a sync comes through reload(), which reads the store again. Both bring the font
 * families up to date before they emit changed(), so that a view reading them on the signal gets
 * the new ones.
 */
#include "ui/text/reading_style.h"

#include "ui/log_categories.h"
#include "ui/synced_settings.h"
#include "ui/text/reading_faces.h"

#include <QFont>

namespace {

// The section text's own line height, the standard spacing.
constexpr double kStandardLineHeight = 1.9;

double lineHeightOf(int spacing)
{
    switch (spacing) {
    case ReadingStyle::Tight: return 1.6;
    case ReadingStyle::Wide: return 2.2;
    default: return kStandardLineHeight;
    }
}

} // namespace

ReadingStyle::ReadingStyle(QObject *parent)
    : QObject(parent)
{
    for (Aspect aspect : ReadingPreferences::kAspects)
        m_choices.at(std::size_t(aspect)) = ReadingPreferences::defaultChoice(aspect);
    reload();
    connect(&SyncedSettings::instance(), &SyncedSettings::applied, this, &ReadingStyle::reload);
}

void ReadingStyle::reload()
{
    bool differs = false;
    for (Aspect aspect : ReadingPreferences::kAspects) {
        const int stored = ReadingPreferences::choice(aspect);
        differs = differs || stored != choiceOf(aspect);
        m_choices.at(std::size_t(aspect)) = stored;
    }
    // An empty family marks the first call, from the constructor: the faces must be resolved then
    // even if every stored choice equals its default.
    if (differs || m_family.isEmpty()) {
        resolveFaces();
        emit changed();
    }
}

void ReadingStyle::choose(Aspect aspect, int option)
{
    // Setting the current option again stops here, so it neither writes to the store nor signals.
    if (option < 0 || option >= ReadingPreferences::optionCount(aspect) || option == choiceOf(aspect))
        return;
    m_choices.at(std::size_t(aspect)) = option;
    if (!ReadingPreferences::setChoice(aspect, option))
        qCWarning(lcReadingStyle) << "A reading preference could not be stored; it holds for this run only";
    if (aspect == Aspect::Typeface)
        resolveFaces();
    emit changed();
}

void ReadingStyle::resolveFaces()
{
    m_family = ReadingFaces::installedFamily(ReadingFaces::Typeface(typeface()));
    m_scriptureFamily = ReadingFaces::installedFamily(ReadingFaces::Typeface::Kai);
}

bool ReadingStyle::songInstalled() const
{
    return ReadingFaces::isInstalled(ReadingFaces::Typeface::Song);
}

bool ReadingStyle::kaiInstalled() const
{
    return ReadingFaces::isInstalled(ReadingFaces::Typeface::Kai);
}

int ReadingStyle::bodyWeight() const
{
    return weight() == Regular ? QFont::Normal : QFont::Bold;
}

double ReadingStyle::lineHeight() const
{
    return lineHeightOf(spacing());
}

double ReadingStyle::spacingFactor() const
{
    // Wide gives 2.2 / 1.9, about 1.16, and Tight 1.6 / 1.9, about 0.84.
    return lineHeight() / kStandardLineHeight;
}

double ReadingStyle::columnWidth(double standard, double glyphSize, double chrome) const
{
    if (!narrow() || glyphSize <= 0)
        return standard;
    // Glyphs of 20 with a chrome of 40 give 36 * 20 + 40 = 760; a smaller standard width still
    // wins.
    return std::min(standard, kNarrowCharacters * glyphSize + chrome);
}
