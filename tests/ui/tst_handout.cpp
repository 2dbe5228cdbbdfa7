/*
 * Builds handouts from one sample section and checks them at three levels: the QTextDocument that
 * HandoutDocument::build makes, the pages and PDF that HandoutWriter makes from it, and the export
 * that HandoutState runs on top. The counts and searches below rest on the sample's wording, so a
 * change to it can change the expected numbers. HandoutWriter::writePdf hands back an optional
 * error text, empty on success, while HandoutState tells both outcomes through the message of its
 * finished signal.
 */
#include "test_platform.h"
#include "ui/handout/handout_document.h"
#include "ui/handout/handout_state.h"
#include "ui/handout/handout_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

// The printed handout: what the document holds, and the PDF written from it.
class TestHandout : public QObject
{
    Q_OBJECT

private slots:
    void documentHoldsEveryCard();
    void greekAndHebrewInTheirFace();
    void stageSectionsStartNewPages();
    void writesAPdf();
    void refusesAFolderItCannotWrite();
    void stateLooksUpTheStageTitle();
};

namespace {

const HandoutDocument::Faces kFaces{"Noto Sans CJK SC", "Times New Roman"};

// Two numbered questions and one table of two rows: documentHoldsEveryCard counts exactly these.
// greekAndHebrewInTheirFace searches for the foreign words letter for letter, accents and vowel
// points included.
const reader::PresentedSection kSection{
    "8.2里 爱惜光阴", "要爱惜光阴",
    "🔦 核心视角\n时间是托付。\n\n"
    "💡 路上的灯\n📖 “要爱惜光阴”，原文 ἐξαγοραζόμενοι，希伯来文 חָכְמָה。\n\n"
    "🌊 井边叩问\n1. 时间去了哪里？\n2. 什么一直在等？\n\n"
    "🗺 今日当行的路\n📊TBLSTART\n时段 | 做什么\n上午 | 回消息\n📊TBLEND\n\n"
    "⚠️ 行者须知\n留意组员。"};

QString plain(const QTextDocument &document)
{
    return document.toPlainText();
}

} // namespace

void TestHandout::documentHoldsEveryCard()
{
    const auto document = HandoutDocument::build({kSection}, "stage_08", kFaces);
    const QString text = plain(*document);
    for (const char *expected : {"8.2里 爱惜光阴", "核心视角", "路上的灯", "1. 时间去了哪里？", "2. 什么一直在等？",
                                 "今日当行的路", "行者须知", "留意组员。"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(text.indexOf("1. 时间") < text.indexOf("2. 什么"));
    // Colour emoji would print as gaps: the lamp's verse starts at its reference.
    QVERIFY(!text.contains("📖") && !text.contains("🔦"));

    // The table, and ruled lines to write on under each question.
    const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    // A QTextTable is itself a frame, so one child frame means the table and nothing else. The
    // check also guards constFirst(), which must not be called on an empty list.
    QCOMPARE(frames.size(), 1);
    auto *table = qobject_cast<QTextTable *>(frames.constFirst());
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    // Cells count from zero and the heading line is row 0, so (1, 1) is the right half of "上午 |
    // 回消息".
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), "回消息");
    // Each block that ends in a ruler adds 1. Two questions with kAnswerLines each make the total,
    // so a ruler used as decoration anywhere else would break it.
    int rules = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        rules += block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    QCOMPARE(rules, 2 * HandoutDocument::kAnswerLines);
}

void TestHandout::greekAndHebrewInTheirFace()
{
    const auto document = HandoutDocument::build({kSection}, "stage_08", kFaces);
    QStringList faces;
    for (const QString &word : {QString("ἐξαγοραζόμενοι"), QString("חָכְמָה"), QString("原文")}) {
        // A word that is not found gives a null cursor, whose selectionStart() is -1.
        const int at = document->find(word).selectionStart();
        QVERIFY(at >= 0);
        QTextCursor cursor(document.get());
        // charFormat() describes the character before the cursor, so one past the start reads the
        // word's first letter. At the start itself it would read whatever precedes the word.
        cursor.setPosition(at + 1);
        faces.append(cursor.charFormat().fontFamilies().toStringList().value(0));
    }
    QCOMPARE(faces, QStringList({"Times New Roman", "Times New Roman", "Noto Sans CJK SC"}));
}

void TestHandout::stageSectionsStartNewPages()
{
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("pages.pdf"));
    const auto one = HandoutDocument::build({kSection}, "stage_08", kFaces);
    const int pages = HandoutWriter::layOut(*one, writer);
    QVERIFY(pages >= 1 && pages <= 3);
    const auto three = HandoutDocument::build({kSection, kSection, kSection}, "stage_08", kFaces);
    // Both documents are laid out for the same writer, so page size and resolution agree. Were
    // sections to run on without a break, one could begin on the last page of another and the
    // total could fall short of three times a single section.
    QCOMPARE(HandoutWriter::layOut(*three, writer), 3 * pages);
}

void TestHandout::writesAPdf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("handout.pdf");
    const auto document = HandoutDocument::build({kSection}, "stage_08", kFaces);
    QCOMPARE(HandoutWriter::writePdf(*document, "第8程 时间的管家", path), std::nullopt);
    // Read after writePdf, so that it counts pages in the layout the document has once it is
    // written.
    const int pages = document->pageCount();
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // The character after /Page matters: "/Type /Pages", the node of the page tree, begins with
    // the same text and must not be counted.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), pages);
    // The faces go inside the file, not left to the reader's machine.
    QVERIFY(bytes.contains("/FontFile"));
}

void TestHandout::refusesAFolderItCannotWrite()
{
    QTemporaryDir dir;
    const auto document = HandoutDocument::build({kSection}, "stage_08", kFaces);
    // The temporary folder exists but missing/ in it does not. A writer that created the folder
    // and went on would fail here.
    const auto error = HandoutWriter::writePdf(*document, "第8程", dir.filePath("missing/handout.pdf"));
    QVERIFY(error);
    QVERIFY2(error->contains("无法写入"), qPrintable(*error));
    QVERIFY(!QFile::exists(dir.filePath("missing/handout.pdf")));

    // Through the page's state: a failure said as one, no "exported".
    TestPlatform platform;
    HandoutState state;
    state.setStageTitle("第8程");
    state.setSections({QVariantMap{{"heading", kSection.heading}, {"content", kSection.content}}});
    QSignalSpy finished(&state, &HandoutState::finished);
    state.exportTo(QUrl::fromLocalFile(dir.filePath("missing/handout.pdf")));
    // The signal may come during exportTo or later. wait() sees only what is emitted after it
    // starts, so the count is looked at first.
    QVERIFY(finished.count() == 1 || finished.wait());
    QVERIFY(finished.at(0).at(0).toString().startsWith("导出失败"));
}

void TestHandout::stateLooksUpTheStageTitle()
{
    TestPlatform platform;
    QTemporaryDir dir;
    HandoutState state;
    state.setStageId("stage_08");
    state.setFamily("Noto Sans CJK SC");
    state.setSections({QVariantMap{{"heading", kSection.heading}, {"content", kSection.content}}});
    // With a single section, the suggested name is its heading followed by 讲义.
    QCOMPARE(state.suggestedFile().fileName(), "8.2里 爱惜光阴 讲义.pdf");
    QSignalSpy finished(&state, &HandoutState::finished);
    const QString path = dir.filePath("handout.pdf");
    state.exportTo(QUrl::fromLocalFile(path));
    QVERIFY(finished.count() == 1 || finished.wait());
    QCOMPARE(finished.at(0).at(0).toString(), "已导出：handout.pdf");
    QVERIFY(QFileInfo(path).size() > 0);
}

// Fonts and text layout need a GUI application, which QTEST_MAIN creates.
QTEST_MAIN(TestHandout)
#include "tst_handout.moc"
