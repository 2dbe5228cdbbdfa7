#include "platform/preferences_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcPreferences, "solvane.preferences")

namespace {

constexpr auto kTypeString = "string";
constexpr auto kTypeInteger = "integer";
constexpr auto kTypeBoolean = "boolean";
constexpr auto kTypeReal = "real";

bool isStorable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QJsonObject encode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return {{"type", kTypeString}, {"value", value.toString()}};
    case QMetaType::LongLong:
        // As text: a JSON number would lose 64-bit integers above 2^53.
        return {{"type", kTypeInteger}, {"value", QString::number(value.toLongLong())}};
    case QMetaType::Bool:
        return {{"type", kTypeBoolean}, {"value", value.toBool()}};
    default:
        return {{"type", kTypeReal}, {"value", value.toDouble()}};
    }
}

std::optional<QVariant> decode(const QJsonValue &entry)
{
    const QJsonObject object = entry.toObject();
    const QString type = object.value("type").toString();
    const QJsonValue raw = object.value("value");
    if (type == kTypeString && raw.isString())
        return QVariant(raw.toString());
    if (type == kTypeInteger && raw.isString()) {
        bool ok = false;
        const qint64 number = raw.toString().toLongLong(&ok);
        if (ok)
            return QVariant(number);
    }
    if (type == kTypeBoolean && raw.isBool())
        return QVariant(raw.toBool());
    if (type == kTypeReal && raw.isDouble())
        return QVariant(raw.toDouble());
    return std::nullopt;
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
{
    load();
}

void PreferencesStore::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QJsonParseError error{};
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();

    const QJsonObject values = document.object().value("values").toObject();
    bool intact = document.isObject() && error.error == QJsonParseError::NoError
                  && document.object().value("values").isObject();
    for (auto it = values.begin(); intact && it != values.end(); ++it) {
        const auto value = decode(it.value());
        if (value)
            m_values.insert(it.key(), *value);
        else
            intact = false;
    }
    if (!intact) {
        // Keep the damaged file for inspection and start afresh rather than fail.
        const QString aside = m_filePath + ".corrupt-"
                              + QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss");
        QFile::rename(m_filePath, aside);
        qCWarning(lcPreferences) << "Preferences file could not be read; moved aside to" << aside;
        m_values.clear();
    }
}

bool PreferencesStore::save(const QHash<QString, QVariant> &values)
{
    QJsonObject encoded;
    for (auto it = values.begin(); it != values.end(); ++it)
        encoded.insert(it.key(), encode(it.value()));
    const QJsonObject root{{"version", 1}, {"values", encoded}};

    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPreferences) << "Cannot write preferences:" << file.errorString();
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcPreferences) << "Cannot write preferences:" << file.errorString();
        return false;
    }
    return true;
}

bool PreferencesStore::put(const QString &key, const QVariant &value)
{
    QHash<QString, QVariant> next = m_values;
    next.insert(key, value);
    if (!save(next))
        return false;
    m_values = std::move(next);
    return true;
}

std::optional<QString> PreferencesStore::string(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? std::optional(v.toString()) : std::nullopt;
}

std::optional<qint64> PreferencesStore::integer(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::LongLong ? std::optional(v.toLongLong()) : std::nullopt;
}

std::optional<bool> PreferencesStore::boolean(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::Bool ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<double> PreferencesStore::real(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::Double ? std::optional(v.toDouble()) : std::nullopt;
}

QVariant PreferencesStore::value(const QString &key) const
{
    return m_values.value(key);
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

QStringList PreferencesStore::keys() const
{
    QStringList keys = m_values.keys();
    keys.sort();
    return keys;
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    return put(key, QVariant(value));
}

bool PreferencesStore::setInteger(const QString &key, qint64 value)
{
    return put(key, QVariant(value));
}

bool PreferencesStore::setBoolean(const QString &key, bool value)
{
    return put(key, QVariant(value));
}

bool PreferencesStore::setReal(const QString &key, double value)
{
    return put(key, QVariant(value));
}

bool PreferencesStore::setValue(const QString &key, const QVariant &value)
{
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt)
        return put(key, QVariant(value.toLongLong()));
    if (!isStorable(value))
        return false;
    return put(key, value);
}

bool PreferencesStore::remove(const QString &key)
{
    if (!m_values.contains(key))
        return true;
    QHash<QString, QVariant> next = m_values;
    next.remove(key);
    if (!save(next))
        return false;
    m_values = std::move(next);
    return true;
}

bool PreferencesStore::clear()
{
    if (!save({}))
        return false;
    m_values.clear();
    return true;
}
