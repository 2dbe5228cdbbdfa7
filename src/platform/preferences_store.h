#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Typed key/value store kept as one JSON file. Each value carries its type tag,
// so an integer never comes back as a real. Every change rewrites the file
// atomically; a file that cannot be read is set aside and the store starts empty.
class PreferencesStore
{
public:
    explicit PreferencesStore(QString filePath);

    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<double> real(const QString &key) const;

    // The stored value with its type (QString, qint64, bool or double); invalid when absent.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    bool setString(const QString &key, const QString &value);
    bool setInteger(const QString &key, qint64 value);
    bool setBoolean(const QString &key, bool value);
    bool setReal(const QString &key, double value);
    // Accepts the four stored types only; anything else is refused.
    bool setValue(const QString &key, const QVariant &value);

    bool remove(const QString &key);
    bool clear();

    QString filePath() const { return m_filePath; }

private:
    void load();
    bool save(const QHash<QString, QVariant> &values);
    bool put(const QString &key, const QVariant &value);

    QString m_filePath;
    QHash<QString, QVariant> m_values;
};
