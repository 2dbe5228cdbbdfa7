#pragma once

// Writes JSON with members in the order they are written, indented by two spaces,
// so that the same input always gives byte-identical output.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class JsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void beginInlineArray(); // on one line: for short lists such as a table row
    void endArray();
    void key(QStringView name);
    void string(QStringView value);
    void number(qint64 value);
    void null();

    void member(QStringView name, QStringView value)
    {
        key(name);
        string(value);
    }

    // The document as UTF-8, ending in a line break.
    QByteArray toUtf8() const;

private:
    struct Level
    {
        bool object;
        bool inlined;
        int count;
    };

    void beforeValue();
    void open(QChar bracket, bool object, bool inlined = false);
    void close(QChar bracket);
    void newline();

    QString m_out;
    QList<Level> m_levels;
    bool m_afterKey = false;
};
