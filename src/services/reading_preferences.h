#pragma once

#include <QLatin1StringView>
#include <QList>

// How the reader likes the reading pages set: typeface, weight, line spacing, column,
// which cards open and how scripture is set. Each choice is stored as the name of
// its option under a "settings" key, so that it travels with the sync; an unset or
// unknown value reads as the default, which is the handbook's own look.
class ReadingPreferences
{
public:
    enum class Aspect { Typeface, Weight, Spacing, Column, Cards, Scripture };

    enum class Typeface { Hei, Song, Kai };
    enum class Weight { Bold, Regular };
    enum class Spacing { Tight, Standard, Wide };
    enum class Column { Standard, Narrow };
    enum class Cards { Collapsed, Expanded, Remembered };
    enum class Scripture { Italic, Upright };

    static const QList<Aspect> kAspects;

    // The option chosen for `aspect`, as the index of its enumerator.
    static int choice(Aspect aspect);
    // Stores the option; false when it is out of range or could not be stored.
    static bool setChoice(Aspect aspect, int option);
    static int optionCount(Aspect aspect);
    static int defaultChoice(Aspect aspect);

    static Typeface typeface() { return Typeface(choice(Aspect::Typeface)); }
    static Cards cards() { return Cards(choice(Aspect::Cards)); }

    // The stored names, in enumerator order, and the key they are stored under.
    static QList<QLatin1StringView> optionNames(Aspect aspect);
    static QLatin1StringView storedKey(Aspect aspect);
};
