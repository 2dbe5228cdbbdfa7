#pragma once

#include "services/lamp_entry.h"

#include <QString>
#include <optional>

// Today's devotional: a weekday lamp, a Sunday item or the fallback verse.
struct DevotionalEntry
{
    bool isSunday = false;
    std::optional<LampEntry> lamp; // weekday lamps only
    // Sunday items and the fallback entry carry their own texts instead of a lamp.
    QString ref;
    QString text;
    QString note;
    QString sourceLabel; // may be empty
    QString title;

    // What the pages show: the lamp's texts when there is a lamp, else the entry's own.
    QString shownReference() const { return lamp ? lamp->ref : ref; }
    QString shownVerse() const { return lamp ? lamp->text : text; }
    QString shownExplanation() const { return lamp ? lamp->interp : note; }
};
