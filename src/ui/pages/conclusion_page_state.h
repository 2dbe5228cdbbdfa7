#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The conclusion page: loads the conclusion file once per opening. A missing or
// invalid file reads as empty, so the page then shows only its fixed cards.
class ConclusionPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY loaded)
    Q_PROPERTY(QString content READ content NOTIFY loaded)
    // The texts of the closing-word sections, in file order.
    Q_PROPERTY(QStringList closingWords READ closingWords NOTIFY loaded)

public:
    static constexpr auto kPath = "assets/data/conclusion.json";

    explicit ConclusionPageState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString content() const { return m_content; }
    QStringList closingWords() const { return m_closingWords; }

signals:
    void loaded();

private:
    QCoro::Task<> load();

    bool m_loading = true;
    QString m_title = QStringLiteral("全书结语");
    QString m_subtitle;
    QString m_content;
    QStringList m_closingWords;
};
