/*
 * Checks the manual code: searchManual over page texts, placeholder filling, page titles,
 * ManualFolder reading pages, and the completeness of the manual under docs/manual. Search hits
 * come in page order with title matches first, and each carries a one-line excerpt with markdown
 * removed. ManualFolder serves only files named in its contents, filling {{…}} facts into them,
 * and pages() returns those present in the contents' order.
 */
#include "core/manual/manual_folder.h"
#include "test_paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

Q_DECLARE_METATYPE(QList<lirra::ManualSearchHit>)

namespace {
// Three markdown pages with a bold key, table rows and a link, enough to test matching, ordering
// and markup stripping.
const QList<ManualPageText> Pages{
    {"repeater.md", "复读机", "# 复读机\n\n按 **F12** 设断点。\n\n| F8 | 播放 |\n"},
    {"keys.md", "全部快捷键", "# 全部快捷键\n\n| F12 | 在正在播放的位置设断点 |\n| F8 | 播放／暂停 |\n"},
    {"learner.md", "Lirra之音", "# Lirra之音\n\n- 按[复读机](repeater.md)导出的句库学习\n"},
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class ManualTest : public QObject {
    Q_OBJECT
private slots:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<ManualSearchHit>>("expected");
        // A query of only spaces finds nothing.
        QTest::newRow("empty finds nothing") << "  " << QList<ManualSearchHit>{};
        // Matching ignores case, and the excerpt drops the bold marks and table bars around the
        // matched line.
        QTest::newRow("a key, in two pages") << "f12"
            << QList<ManualSearchHit>{{"repeater.md", "复读机", "按 F12 设断点。"},
                                      {"keys.md", "全部快捷键", "F12 在正在播放的位置设断点"}};
        QTest::newRow("title matches come first") << "复读机"
            << QList<ManualSearchHit>{{"repeater.md", "复读机", "复读机"},
                                      {"learner.md", "Lirra之音", "按复读机导出的句库学习"}};
        // Both words must occur in a page, though possibly on different lines; keys.md has no 断点
        // line with F8 but holds both words, and the excerpt shows the line holding the first
        // word.
        QTest::newRow("every word must be there") << "F8 断点"
            << QList<ManualSearchHit>{{"repeater.md", "复读机", "F8 播放"},
                                      {"keys.md", "全部快捷键", "F8 播放／暂停"}};
        // A link's target file name is not searched, only its visible text.
        QTest::newRow("link targets are not text") << "repeater.md" << QList<ManualSearchHit>{};
        QTest::newRow("nowhere") << "打印机" << QList<ManualSearchHit>{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QList<ManualSearchHit>, expected);
        QCOMPARE(searchManual(Pages, query), expected);
    }

    void longLinesGiveAnExcerpt()
    {
        const QString line = QString(50, QChar(u'甲')) + QStringLiteral("断点") + QString(50, QChar(u'乙'));
        const auto hits = searchManual({{"a.md", "A", line}}, QStringLiteral("断点"));
        QCOMPARE(hits.size(), 1);
        // A long line is cut to 30 characters on each side of the match, with an ellipsis marking
        // each cut.
        QCOMPARE(hits.first().excerpt, QStringLiteral("…") + QString(30, QChar(u'甲')) + QStringLiteral("断点")
                                           + QString(30, QChar(u'乙')) + QStringLiteral("…"));
    }

    void factsAndTitle()
    {
        const ManualFacts facts{"3.0", "/d", "/c", "/k", "/m", "/d/dict"};
        // Known placeholders are filled from ManualFacts and unknown ones are left as written.
        QCOMPARE(fillManualFacts("{{version}} {{data}} {{config}} {{cache}} {{manual}} {{dict}} {{other}}", facts),
                 QStringLiteral("3.0 /d /c /k /m /d/dict {{other}}"));
        // The title is the first level-one heading anywhere in the text; without one, the file
        // name is used.
        QCOMPARE(manualPageTitle("intro\n# 关于 Lirra\n# second", "x.md"), QStringLiteral("关于 Lirra"));
        QCOMPARE(manualPageTitle("## not a title", "x.md"), QStringLiteral("x.md"));
    }

    void readsOnlyPagesOfTheContents()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("about.md"), "# 关于\n版本 {{version}}，数据在 {{data}}\n");
        writeFile(dir.filePath("secret.md"), "# 不是手册\n");
        const ManualFolder manual(dir.path(), ManualFacts{"3.0", "/home/u/.local/share/lirra", {}, {}, {}, {}});
        QString error;
        const auto about = manual.page("about.md", &error);
        QVERIFY(about);
        QCOMPARE(about->title, QStringLiteral("关于"));
        QVERIFY(about->text.contains("版本 3.0，数据在 /home/u/.local/share/lirra"));
        // A file that exists but is not in the contents is refused, as is a path leaving the
        // folder.
        QVERIFY(!manual.page("secret.md", &error));
        QCOMPARE(error, QStringLiteral("手册中没有这一页"));
        QVERIFY(!manual.page("../about.md", &error));
        // repeater.md is in the contents but missing here, so it gives a different error from a
        // page outside the contents.
        QVERIFY(!manual.page("repeater.md", &error));
        QCOMPARE(error, QStringLiteral("文件不存在"));
        // The contents hold what is there, in the contents' order.
        QCOMPARE(manual.pages().size(), 1);
    }

    // The manual as written: every page of the contents is there with a title, and every link
    // between pages leads to a page of the contents.
    void theWrittenManualIsWhole()
    {
        const ManualFolder manual(QStringLiteral(LIRRA_SOURCE_DIR "/docs/manual"), {});
        const QList<ManualPageText> pages = manual.pages();
        QCOMPARE(pages.size(), ManualFolder::pageFiles().size());
        static const QRegularExpression link(QStringLiteral("\\]\\(([^)#]+)"));
        for (const ManualPageText &page : pages) {
            // A title equal to the file name means the page has no level-one heading.
            QVERIFY2(page.title != page.file, qPrintable(page.file));
            for (auto it = link.globalMatch(page.text); it.hasNext();) {
                const QString target = it.next().captured(1);
                // Only relative links are checked, and each must name a page of the contents.
                if (!target.startsWith("http"))
                    QVERIFY2(ManualFolder::pageFiles().contains(target), qPrintable(page.file + " → " + target));
            }
        }
        // The folder holds no .md file beyond those the contents list.
        QCOMPARE(QDir(QStringLiteral(LIRRA_SOURCE_DIR "/docs/manual")).entryList({"*.md"}).size(),
                 ManualFolder::pageFiles().size());
    }
};

QTEST_GUILESS_MAIN(ManualTest)
#include "manual_test.moc"
