#pragma once

#include <QList>
#include <QString>

#include <optional>

// Where the reader was. For the run: each section's scroll offset and which of
// its cards were open. Across runs, on this device only (the key is not synced):
// the last section opened and its offset, for the home page's continue button, and
// each section's open cards when the reader asked that they be remembered.
class ReadingPlaces
{
public:
    struct Place
    {
        double offset = 0;
        QList<bool> expanded; // empty: as the page opens by default
    };

    struct LastSection
    {
        QString stageId;
        QString sectionId;
        QString label; // "8.2 爱惜光阴"
        double offset = 0;

        friend bool operator==(const LastSection &, const LastSection &) = default;
    };

    // The place left in this run, else the stored offset when it is the last section.
    static std::optional<Place> placeOf(const QString &stageId, const QString &sectionId);
    static void remember(const QString &stageId, const QString &sectionId, const Place &place);

    static std::optional<LastSection> lastSection();
    // Stored at once; false when the preferences could not be written.
    static bool setLastSection(const LastSection &last);

    // The cards left open in a section in any run, by index; empty when none were stored.
    static QList<int> storedOpenCards(const QString &stageId, const QString &sectionId);
    // Stored at once, latest first, keeping at most kMaxStoredSections sections.
    static bool storeOpenCards(const QString &stageId, const QString &sectionId, const QList<int> &open);
    static constexpr int kMaxStoredSections = 400;

    // Forgets the run's places (a new run, in tests).
    static void forgetRun();
};
