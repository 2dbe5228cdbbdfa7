/*
 * Passes the verse, today's date and the chosen face to the card painter, and offers a dated file
 * name for the result. saveTo() reports success and failure alike through the message it returns.
 */
#include "ui/components/verse_image_state.h"

#include "services/personal_record.h"
#include "ui/components/save_location.h"
#include "ui/painters/verse_card_painter.h"

#include <QLocale>

using namespace Qt::StringLiterals;

VerseImageState::VerseImageState(QObject *parent)
    : QObject(parent)
{
}

QUrl VerseImageState::suggestedFile() const
{
    // The ISO form puts the year first, as in 今日亮光-2026-12-18.png, so saved pictures sort by day.
    return SaveLocation::suggestedFile(u"今日亮光-"_s + PersonalRecord::today().toString(Qt::ISODate) + u".png"_s);
}

QUrl VerseImageState::suggestedFolder() const
{
    return SaveLocation::documentsFolder();
}

QString VerseImageState::spokenDate(const QDate &date)
{
    // The locale is fixed, so the weekday comes out in Chinese whatever the system's language.
    return QLocale(QLocale::Chinese, QLocale::China).toString(date, u"yyyy年M月d日 dddd"_s);
}

QString VerseImageState::saveTo(const QUrl &file, const QColor &background, const QColor &ink, const QColor &accent,
                                const QColor &muted) const
{
    if (!file.isLocalFile())
        return u"保存失败：请选择本机上的文件"_s;
    const QImage image = VerseCardPainter::render(
        {m_verse, m_reference, spokenDate(PersonalRecord::today()), m_family, m_italic}, {background, ink, accent, muted});
    // A value here is the error text; an empty optional means the file was written.
    if (const auto error = VerseCardPainter::save(image, file.toLocalFile()))
        return u"保存失败："_s + *error;
    return u"图片已保存：%1"_s.arg(file.fileName());
}
