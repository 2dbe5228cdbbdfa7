/*
 * Fills the rows from the personal record, or from samples when it yields no prayers, and passes
 * the reader's changes back to it. A change goes to the record first; once that succeeds, the rows
 * are read again rather than patched, so the list follows what is stored. Failures of typed-in
 * text show through problem, while marking, removing and undoing report through the message
 * signal.
 */
#include "ui/models/prayer_list_model.h"

#include "services/personal_record.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNotStored = u"没有保存成功，请再试一次"_s;

} // namespace

PrayerListModel::PrayerListModel(QObject *parent)
    : CardListModel<Prayer>(parent)
{
    reload();
}

void PrayerListModel::reload()
{
    QList<Prayer> prayers = PersonalRecord::isOpen() ? PersonalRecord::prayers() : QList<Prayer>();
    // Decided before the filter below, so a reader whose prayers are all answered sees an empty
    // active list, not samples.
    m_showingSamples = prayers.isEmpty();
    if (m_showingSamples)
        prayers = PrayerStore::samples();
    QList<Prayer> shown;
    for (const Prayer &prayer : std::as_const(prayers)) {
        // With m_showAnswered false this keeps active prayers (true != false); with it true, the
        // inactive ones.
        if (prayer.isActive() != m_showAnswered)
            shown.append(prayer);
    }
    setCards(shown);
    emit listChanged();
}

void PrayerListModel::setShowAnswered(bool showAnswered)
{
    if (m_showAnswered == showAnswered)
        return;
    m_showAnswered = showAnswered;
    emit filterChanged();
    reload();
}

QHash<int, QByteArray> PrayerListModel::roleNames() const
{
    return {{IdRole, "prayerId"},     {TitleRole, "title"},           {ContentRole, "details"}, {CategoryRole, "category"},
            {DateRole, "date"},       {AnsweredOnRole, "answeredOn"}, {SampleRole, "sample"}};
}

QVariant PrayerListModel::cardData(const Prayer &prayer, int role) const
{
    switch (role) {
    case IdRole: return prayer.id;
    case TitleRole: return prayer.title;
    case ContentRole: return prayer.content;
    case CategoryRole: return prayer.category;
    case DateRole: return prayer.date;
    case AnsweredOnRole: return prayer.answeredOn;
    case SampleRole: return m_showingSamples;
    default: return {};
    }
}

bool PrayerListModel::keep(const std::optional<Prayer> &stored, const QString &title, const QString &content)
{
    // An empty stored means either refused text or a failed write; asking for the fault first
    // tells the two apart.
    if (const std::optional<QString> fault = PrayerStore::fault(title, content)) {
        setProblem(*fault);
        return false;
    }
    if (!stored) {
        setProblem(kNotStored);
        return false;
    }
    setProblem({});
    reload();
    return true;
}

bool PrayerListModel::submit(const QString &title, const QString &content)
{
    // Checked before the record is called, so faulty text is never written; keep then finds the
    // reason again.
    const bool fits = !PrayerStore::fault(title, content);
    return keep(fits ? PersonalRecord::addPrayer(title, content) : std::nullopt, title, content);
}

bool PrayerListModel::edit(const QString &id, const QString &title, const QString &content)
{
    const bool fits = !PrayerStore::fault(title, content);
    return keep(fits ? PersonalRecord::editPrayer(id, title, content) : std::nullopt, title, content);
}

void PrayerListModel::markAnswered(const QString &id)
{
    const std::optional<Prayer> answered = PersonalRecord::markPrayerAnswered(id);
    if (!answered) {
        emit message(kNotStored, false);
        return;
    }
    reload();
    emit message(u"“%1”已移到已应允"_s.arg(answered->title), false);
}

void PrayerListModel::remove(const QString &id)
{
    const std::optional<Prayer> removed = PersonalRecord::removePrayer(id);
    if (!removed) {
        emit message(kNotStored, false);
        return;
    }
    // Replaced only after a successful removal, so a failed one leaves the earlier prayer
    // restorable. There is one slot: a second removal drops the first.
    m_removed = removed;
    reload();
    emit message(u"已删除“%1”"_s.arg(removed->title), true);
}

void PrayerListModel::undoRemove()
{
    if (!m_removed)
        return;
    // On failure m_removed stays filled, so the undo can be tried again.
    if (!PersonalRecord::restorePrayer(*m_removed)) {
        emit message(kNotStored, false);
        return;
    }
    // Copied first, because the reset destroys the prayer the message names.
    const QString title = m_removed->title;
    m_removed.reset();
    reload();
    emit message(u"已恢复“%1”"_s.arg(title), false);
}

void PrayerListModel::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}
