/*
 * Fills in the over-limit message: 20005 characters against a limit of 20000 asks for 5 to go.
 */
#include "services/written_text.h"

using namespace Qt::StringLiterals;

namespace WrittenText {

QString overLimitMessage(const QString &what, qsizetype length, qsizetype limit)
{
    return u"%1最多 %2 字，现在有 %3 字：这次的改动没有保存，之前保存的仍在。请删去 %4 字。"_s.arg(what)
        .arg(limit)
        .arg(length)
        .arg(length - limit);
}

} // namespace WrittenText
