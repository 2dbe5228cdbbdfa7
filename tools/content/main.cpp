// solvane-content: the reader's view of handbook content, for the people who
// write it. Prints JSON on standard output; problems go to standard error.

#include "content_check.h"
#include "content_dir.h"
#include "content_indexes.h"
#include "reader_json.h"

#include "reader/language_runs.h"
#include "reader/section_parser.h"
#include "reader/stage_layout.h"
#include "reader/table_blocks.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cstdio>
#include <optional>

namespace {

constexpr const char *kUsage =
    "usage:\n"
    "  solvane-content parse FILE             the cards of a section text\n"
    "  solvane-content blocks [--stopover] FILE  its text runs and tables\n"
    "  solvane-content runs FILE              its Greek, Hebrew and other runs\n"
    "  solvane-content stage FILE [--entry ENTRY.json]  the stage page of a stage file\n"
    "  solvane-content check [DIR]            validate a content folder (default: the built-in sample)\n"
    "  solvane-content lamps DIR              generate data/lamps_index.json\n"
    "  solvane-content stages-index DIR       generate data/stages_index.json\n"
    "FILE may be - for standard input.\n";

// Thrown by the helpers below for bad arguments or unreadable input; main catches it, prints the
// message and exits with 2.
struct Failure
{
    QString message;
};

void printError(const QString &message)
{
    std::fprintf(stderr, "solvane-content: %s\n", message.toLocal8Bit().constData());
}

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QByteArray readBytes(const QString &path)
{
    QFile file;
    // The comma expression names the file before opening it. Both branches leave the reason for a
    // failure in errorString.
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw Failure{path + u": " + file.errorString()};
    return file.readAll();
}

QString readText(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    // An explicit decoder is used because QString::fromUtf8 would replace bad bytes without
    // reporting them. hasError has to be asked after the decoding.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw Failure{path + u": not valid UTF-8"};
    return text;
}

QJsonObject readObject(const QString &path)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readBytes(path), &error);
    // isNull tells malformed JSON from valid JSON of another shape: [1] passes here and fails the
    // object test below.
    if (document.isNull())
        throw Failure{path + u": not valid JSON: " + error.errorString()};
    if (!document.isObject())
        throw Failure{path + u": not a JSON object"};
    return document.object();
}

// Takes "--name VALUE" or a bare "--name" flag out of the arguments.
std::optional<QString> takeOption(QStringList &args, const QString &name, bool withValue)
{
    // Takes the first occurrence; a repeated option stays in args and counts as an ordinary
    // argument.
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (withValue && at + 1 >= args.size())
        throw Failure{name + u" needs a value"};
    // A bare flag returns an empty string in an engaged optional, so callers must test has_value
    // and not the text.
    const QString value = withValue ? args.at(at + 1) : QString();
    args.remove(at, withValue ? 2 : 1);
    return value;
}

// Options must be taken out first, since what is left has to be exactly one argument.
QString onlyArgument(const QStringList &args)
{
    if (args.size() != 1)
        throw Failure{QString::fromLatin1(kUsage)};
    return args.first();
}

// Returns the exit code: 0 on success, 1 when check found problems. Input is read and converted
// before writeOut is called, so a Failure leaves standard output empty.
int run(const QString &command, QStringList args)
{
    if (command == u"parse") {
        writeOut(parseResultJson(reader::parseSection(readText(onlyArgument(args)))));
    } else if (command == u"blocks") {
        const bool stopover = takeOption(args, QStringLiteral("--stopover"), false).has_value();
        const auto variant = stopover ? reader::TableVariant::Stopover : reader::TableVariant::SectionCard;
        writeOut(bodyItemsJson(reader::bodyItems(readText(onlyArgument(args)), variant)));
    } else if (command == u"runs") {
        writeOut(languageRunsJson(reader::splitTextByLanguage(readText(onlyArgument(args)))));
    } else if (command == u"stage") {
        const std::optional<QString> entryPath = takeOption(args, QStringLiteral("--entry"), true);
        // Without --entry an empty object is passed, so the layout rests on the stage file alone.
        const QJsonObject entry = entryPath ? readObject(*entryPath) : QJsonObject();
        writeOut(stageLayoutJson(reader::layoutStage(readObject(onlyArgument(args)), entry)));
    } else if (command == u"check") {
        if (args.size() > 1)
            throw Failure{QString::fromLatin1(kUsage)};
        const QString dir = args.isEmpty() ? QStringLiteral(SOLVANE_SAMPLE_CONTENT_DIR) : args.first();
        const QStringList problems = checkContent(loadContentDir(dir));
        for (const QString &line : problems)
            std::printf("%s\n", line.toUtf8().constData());
        return problems.isEmpty() ? 0 : 1;
    } else if (command == u"lamps" || command == u"stages-index") {
        const ContentDir content = loadContentDir(onlyArgument(args));
        // loadContentDir does not throw, so an unreadable index becomes a Failure here; otherwise
        // a generated index with no entries would be printed. The check command skips this test
        // and hands the whole result to checkContent.
        if (!content.index)
            throw Failure{content.indexPath + u": " + content.indexError};
        writeOut(command == u"lamps" ? lampsIndexJson(content) : stagesIndexJson(content));
    } else {
        throw Failure{QString::fromLatin1(kUsage)};
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Running with no arguments is an error: usage goes to standard error with code 2, while a
    // help request prints it to standard output with 0.
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h") {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    try {
        return run(command, args);
    } catch (const Failure &failure) {
        // Trimming drops the line break at the end of kUsage, since printError adds its own.
        printError(failure.message.trimmed());
        return 2;
    }
}
