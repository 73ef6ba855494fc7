/*
 * Runs the tool's dictation commands as a separate process. prompt reads a library file and
 * prints, as JSON, the answer, hint, template and points for one node. check compares a typed
 * answer with the correct one and prints marks for each character. The prompt test saves its
 * library to disk with TextLibrary first, because the tool only reads files.
 */
#include "core/repeater/text_library.h"
#include "support/tool_runner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

namespace {

// Builds a node whose place in the tree is given by relativeIndex and relation. The text defaults
// to empty rich text.
NodeRecord node(const QString &caption, qint16 relativeIndex, qint16 relation, const QString &text = {})
{
    NodeRecord n;
    n.relativeIndex = relativeIndex;
    n.relation = relation;
    n.setCaptionText(caption);
    n.setRichTextString(text);
    return n;
}

// Parses standard output as a JSON object. Output that is not an object gives an empty object, so
// the value checks that follow fail instead of crashing.
QJsonObject json(const test::ToolRun &run)
{
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace

class DictationToolTest : public QObject {
    Q_OBJECT
private slots:
    void promptOfAMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"听写.lrt"_qs);
        TextLibrary library;
        library.setCurrentPath(path);
        // One lesson text with two marks. The text under mark 000:010 is an English line followed
        // by its Chinese line, and prompt returns these as the answer and the hint.
        const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 "
                                           "\\u12304?000:010\\u12305?How are you?\\par \\u20320?\\u22909?\\u21527?"
                                           "\\u65311?\\par \\u12304?000:050\\u12305?Fine.\\par }");
        // Node 1 is the lesson that holds the text, and nodes 2 and 3 are its marks. prompt is
        // asked for node 2.
        library.content().nodes = {node(u"a.mp3"_qs, 1, 1, rtf), node(u"000:010"_qs, 1, NodeRecord::RelationChild),
                                   node(u"000:050"_qs, 2, NodeRecord::RelationSibling)};
        // These per-node lists are kept the same length as nodes, three entries each.
        library.content().savedTextLength = QList<qint32>(3, 0);
        library.content().spareLong = QList<qint32>(3, 0);
        QVERIFY(library.save());

        const test::ToolRun run = test::runTool({"dictation", "prompt", path, "2"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject p = json(run);
        QCOMPARE(p.value("answer").toString(), u"How are you?\r\n"_qs);
        QCOMPARE(p.value("hint").toString(), u"你好吗？\r\n"_qs);
        QCOMPARE(p.value("template").toString(), u"### ### ###?\r\n"_qs);
        QCOMPARE(p.value("answerPoints").toInt(), 48);
        // The JSON keys come in a fixed order, with answer first.
        QVERIFY(run.out.startsWith("{\"answer\":"));

        // A node number that names a lesson, or one past the last node, fails with exit 1. A
        // number that cannot be parsed is a usage error with exit 2.
        QCOMPARE(test::runTool({"dictation", "prompt", path, "1"}).exitCode, 1); // a lesson
        QCOMPARE(test::runTool({"dictation", "prompt", path, "9"}).exitCode, 1);
        QCOMPARE(test::runTool({"dictation", "prompt", dir.filePath("missing.lrt"), "2"}).exitCode, 1);
        QCOMPARE(test::runTool({"dictation", "prompt", path, "x"}).exitCode, 2);
    }

    void checkOfATypedAnswer()
    {
        // The same typing is marked differently by mode. In button mode the tool also returns the
        // text with # characters added, and its marks string is longer.
        const test::ToolRun enter = test::runTool({"dictation", "check", "enter", "a  cd", "ab cd."});
        QCOMPARE(enter.exitCode, 0);
        QCOMPARE(json(enter).value("marks").toString(), u"BB---"_qs);
        const test::ToolRun button = test::runTool({"dictation", "check", "button", "a  cd", "ab cd."});
        QCOMPARE(json(button).value("text").toString(), u"a  cd##"_qs);
        QCOMPARE(json(button).value("marks").toString(), u"B--RRRR"_qs);
        // space is not a known mode, so the command exits with 2.
        QCOMPARE(test::runTool({"dictation", "check", "space", "a", "b"}).exitCode, 2);
        QCOMPARE(test::runTool({"dictation"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(DictationToolTest)
#include "dictation_tool_test.moc"
