#pragma once

#include "services/reading_preferences.h"

#include <QObject>

#include <array>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The reader's reading preferences as the views use them: the chosen face, weight,
// line spacing, column, card opening and scripture setting, each kept through
// ReadingPreferences. Every reading page binds to this one object, so a choice shows
// at once on the open page; other parts that set reading text (a meeting view, an
// answer field) bind to its faces too.
class ReadingStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The chosen option of each aspect, as an index into its options (see the enums below).
    Q_PROPERTY(int typeface READ typeface WRITE setTypeface NOTIFY changed)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY changed)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing NOTIFY changed)
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY changed)
    Q_PROPERTY(int cards READ cards WRITE setCards NOTIFY changed)
    Q_PROPERTY(int scripture READ scripture WRITE setScripture NOTIFY changed)

    // The font family of the reading text, and of scripture set upright (楷 when the system
    // has it, else 宋); never a face without Chinese.
    Q_PROPERTY(QString family READ family NOTIFY changed)
    Q_PROPERTY(QString scriptureFamily READ scriptureFamily NOTIFY changed)
    // Whether the system has a true face of each typeface (else its choice shows a fallback).
    Q_PROPERTY(bool songInstalled READ songInstalled CONSTANT)
    Q_PROPERTY(bool kaiInstalled READ kaiInstalled CONSTANT)
    // The weight of body text that is bold by default (Font.Bold or Font.Normal).
    Q_PROPERTY(int bodyWeight READ bodyWeight NOTIFY changed)
    // Line heights are the texts' own, times this (1 at the standard spacing).
    Q_PROPERTY(double spacingFactor READ spacingFactor NOTIFY changed)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY changed)
    Q_PROPERTY(bool narrow READ narrow NOTIFY changed)
    Q_PROPERTY(bool scriptureUpright READ scriptureUpright NOTIFY changed)

public:
    enum Typeface { Hei, Song, Kai };
    Q_ENUM(Typeface)
    enum Weight { Bold, Regular };
    Q_ENUM(Weight)
    enum Spacing { Tight, Standard, Wide };
    Q_ENUM(Spacing)
    enum Column { StandardColumn, NarrowColumn };
    Q_ENUM(Column)
    enum Cards { Collapsed, Expanded, Remembered };
    Q_ENUM(Cards)
    enum Scripture { Italic, Upright };
    Q_ENUM(Scripture)

    // Characters a line of the narrow column holds.
    static constexpr int kNarrowCharacters = 36;

    explicit ReadingStyle(QObject *parent = nullptr);

    int typeface() const { return choiceOf(Aspect::Typeface); }
    int weight() const { return choiceOf(Aspect::Weight); }
    int spacing() const { return choiceOf(Aspect::Spacing); }
    int column() const { return choiceOf(Aspect::Column); }
    int cards() const { return choiceOf(Aspect::Cards); }
    int scripture() const { return choiceOf(Aspect::Scripture); }
    void setTypeface(int option) { choose(Aspect::Typeface, option); }
    void setWeight(int option) { choose(Aspect::Weight, option); }
    void setSpacing(int option) { choose(Aspect::Spacing, option); }
    void setColumn(int option) { choose(Aspect::Column, option); }
    void setCards(int option) { choose(Aspect::Cards, option); }
    void setScripture(int option) { choose(Aspect::Scripture, option); }

    QString family() const { return m_family; }
    QString scriptureFamily() const { return m_scriptureFamily; }
    bool songInstalled() const;
    bool kaiInstalled() const;
    int bodyWeight() const;
    double lineHeight() const;
    double spacingFactor() const;
    bool narrow() const { return column() == NarrowColumn; }
    bool scriptureUpright() const { return scripture() == Upright; }

    // The width of a reading column: `standard`, or in the narrow column as much as
    // kNarrowCharacters glyphs of `glyphSize` need beside `chrome` (padding, margins).
    Q_INVOKABLE double columnWidth(double standard, double glyphSize, double chrome) const;
    // Takes up the stored choices again (a sync may have brought another device's).
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    using Aspect = ReadingPreferences::Aspect;
    void choose(Aspect aspect, int option);
    void resolveFaces();

    int choiceOf(Aspect aspect) const { return m_choices.at(std::size_t(aspect)); }

    std::array<int, 6> m_choices{};
    QString m_family;
    QString m_scriptureFamily;
};
