#pragma once

#include "services/prayer_store.h"
#include "ui/models/card_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <optional>

// The prayer list page's prayers: those still prayed for (进行中) or those answered
// (已应允), newest first, with what the page does to them. While the reader has none,
// the samples stand in, marked as such and never stored.
class PrayerListModel : public CardListModel<Prayer>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showAnswered READ showAnswered WRITE setShowAnswered NOTIFY filterChanged)
    Q_PROPERTY(bool showingSamples READ showingSamples NOTIFY listChanged)
    // Why the last prayer typed in was not kept, in the reader's words; empty once one is.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        ContentRole,
        CategoryRole,
        DateRole,
        AnsweredOnRole,
        SampleRole,
    };

    explicit PrayerListModel(QObject *parent = nullptr);

    bool showAnswered() const { return m_showAnswered; }
    void setShowAnswered(bool showAnswered);
    bool showingSamples() const { return m_showingSamples; }
    QString problem() const { return m_problem; }

    QHash<int, QByteArray> roleNames() const override;

    // Each returns whether the prayer was kept; when not, problem says why and nothing
    // stored before is changed.
    Q_INVOKABLE bool submit(const QString &title, const QString &content);
    Q_INVOKABLE bool edit(const QString &id, const QString &title, const QString &content);
    // Each says how it went through message (a removal offering its undo).
    Q_INVOKABLE void markAnswered(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    // Brings back the prayer removed last.
    Q_INVOKABLE void undoRemove();
    // Reads the list again (a sync may have changed it).
    Q_INVOKABLE void reload();

signals:
    void filterChanged();
    void listChanged();
    void problemChanged();
    void message(const QString &text, bool undoable);

protected:
    QVariant cardData(const Prayer &prayer, int role) const override;

private:
    bool keep(const std::optional<Prayer> &stored, const QString &title, const QString &content);
    void setProblem(const QString &problem);

    bool m_showAnswered = false;
    bool m_showingSamples = false;
    QString m_problem;
    std::optional<Prayer> m_removed;
};
