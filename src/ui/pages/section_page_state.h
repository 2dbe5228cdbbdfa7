#pragma once

#include "ui/pages/section_view_items.h"
#include "ui/models/section_card_model.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The section page: gets the section's text (handed over, or looked up in the
// stage file), parses it once into cards, or lays out a stopover, and marks the
// section read. The reading progress follows the page's scroll position.
class SectionPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY inputsChanged)
    Q_PROPERTY(QString sectionId READ sectionId WRITE setSectionId NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    // The section object, or nothing (undefined) to have it looked up.
    Q_PROPERTY(QVariant sectionData READ sectionData WRITE setSectionData NOTIFY inputsChanged)
    // The card to open when the page opens (a search result's), or -1 to open the
    // cards as the reader left them in this run.
    Q_PROPERTY(int focusCard READ focusCard WRITE setFocusCard NOTIFY inputsChanged)

    Q_PROPERTY(Body body READ body NOTIFY contentChanged)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle NOTIFY contentChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY contentChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY contentChanged)
    Q_PROPERTY(SectionCardModel *cards READ cards CONSTANT)
    Q_PROPERTY(bool parsedCards READ parsedCards NOTIFY contentChanged)
    // The card under which the reader answers the questions (the first 🌊), or -1.
    Q_PROPERTY(int answerCard READ answerCard NOTIFY contentChanged)
    // The section's text when it has no cards, as far as it is shown.
    Q_PROPERTY(QString rawText READ rawText NOTIFY shownTextChanged)
    // How many characters of that text are not shown yet.
    Q_PROPERTY(int rawHidden READ rawHidden NOTIFY shownTextChanged)
    Q_PROPERTY(QVariantList stopoverItems READ stopoverItems NOTIFY shownTextChanged)
    Q_PROPERTY(QString parseError READ parseError NOTIFY contentChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The scroll offset to go back to, or -1 for the top.
    Q_PROPERTY(double restoreOffset READ restoreOffset NOTIFY contentChanged)
    // The read-on card: {label, url, inputs}; empty when reading goes on nowhere.
    Q_PROPERTY(QVariantMap readOn READ readOn NOTIFY readOnChanged)
    // The section as a meeting or a handout takes it: [{heading, subtitle, content}].
    Q_PROPERTY(QVariantList presented READ presented NOTIFY contentChanged)

public:
    enum class Body {
        Loading,
        LoadFailed, // no section to show
        NoContent,  // a section without text
        ParseError,
        Cards,
        Stopover,
    };
    Q_ENUM(Body)

    explicit SectionPageState(QObject *parent = nullptr);
    ~SectionPageState() override;

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    QString sectionId() const { return m_sectionId; }
    void setSectionId(const QString &sectionId);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QVariant sectionData() const;
    void setSectionData(const QVariant &sectionData);
    int focusCard() const { return m_focusCard; }
    void setFocusCard(int card);

    Body body() const { return m_body; }
    bool hasSubtitle() const;
    QString subtitle() const;
    QString headerText() const { return m_headerText; }
    SectionCardModel *cards() const { return m_cards; }
    bool parsedCards() const { return m_parsedCards; }
    int answerCard() const { return m_answerCard; }
    QString rawText() const;
    int rawHidden() const;
    QVariantList stopoverItems() const { return m_stopoverItems; }
    QString parseError() const { return m_parseError; }
    double progress() const { return m_progress; }
    double restoreOffset() const { return m_restoreOffset; }
    QVariantMap readOn() const { return m_readOn; }
    QVariantList presented() const;

    // Called on every scroll of the page, with its offset and how far it can go.
    Q_INVOKABLE void updateProgress(double offset, double maxExtent);
    // Marks the section read; markedRead follows once the mark is stored and
    // reported, markFailed when it could not be saved, unless the page has gone by then.
    Q_INVOKABLE void markRead();
    // Shows the next part of a text too long to show whole: of card `card`, or with -1
    // of the stopover's text or the section's plain text.
    Q_INVOKABLE void showMore(int card);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void contentChanged();
    void shownTextChanged();
    void progressChanged();
    void markedRead(const QString &confirmation);
    void markFailed(const QString &message);
    void readOnChanged();

private:
    QCoro::Task<> load();
    QCoro::Task<> markCurrentRead();
    void show();
    void showCards(const QString &content);
    QString field(QLatin1String key, const QString &fallback = {}) const;
    void restorePlace();
    void rememberPlace();
    void openCards(const QList<bool> &openThisRun);
    void rememberOpenCards();
    // The confirmation of a mark: names the section ("8.2里"), not the stage the button's words speak of.
    QString markedText() const;
    QCoro::Task<> findReadOn();

    QString m_stageId;
    QString m_sectionId;
    QString m_title;
    std::optional<QJsonObject> m_section;
    bool m_started = false;

    Body m_body = Body::Loading;
    QString m_headerText;
    SectionCardModel *m_cards;
    bool m_parsedCards = false;
    int m_answerCard = -1;
    QString m_rawText;
    QList<reader::SectionCard> m_sourceCards; // what each card shows part of
    QList<qsizetype> m_cardShown;            // how much of each card's text is shown
    qsizetype m_plainShown = SectionViewItems::kShownStep; // of the stopover's or the plain text
    QVariantList m_stopoverItems;
    QString m_parseError;
    double m_progress = 0;
    int m_focusCard = -1;
    double m_offset = 0;
    double m_restoreOffset = -1;
    QVariantMap m_readOn;
};
