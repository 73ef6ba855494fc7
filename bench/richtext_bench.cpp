// Reads and writes a lesson text of about 1 MB of RTF: time marks in red, English sentences and
// their Chinese translations in blue, a bold word in every line. Target: under 100 ms each.
// Then reads hostile inputs of ten million characters of three shapes (open groups, one long
// run of text, a control word soup): each must be read in time linear in its size.

#include "core/richtext/rtf_reader.h"
#include "core/richtext/rtf_writer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lirra;

namespace {

RichDocument makeLesson(qsizetype targetRtfChars)
{
    RichDocument doc;
    doc.paragraphs.clear();
    TextFormat mark;
    mark.fontName = QStringLiteral("宋体");
    mark.halfPoints = 18;
    mark.color = RgbColor{255, 0, 0};
    TextFormat text = mark;
    text.color = RgbColor{0, 0, 255};
    TextFormat strong = text;
    strong.bold = true;
    int tenths = 0;
    qsizetype estimate = 0;
    while (estimate < targetRtfChars) {
        RichParagraph p;
        p.appendText(QStringLiteral("【%1:%2】").arg(tenths / 600, 3, 10, QLatin1Char('0')).arg(tenths % 600, 3, 10, QLatin1Char('0')), mark);
        p.appendText(u"I went to the ", text);
        p.appendText(u"station", strong);
        p.appendText(u" yesterday to meet my friend from Beijing. 昨天我去车站接我从北京来的朋友。", text);
        doc.paragraphs << p;
        tenths += 37;
        estimate += 238;
    }
    return doc;
}

template <typename F>
double medianMs(F f, int runs = 7)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const RichDocument lesson = makeLesson(1 << 20);
    const QString rtf = writeRtf(lesson);
    qsizetype paragraphs = 0;
    const double writeMs = medianMs([&] { (void)writeRtf(lesson); });
    const double readMs = medianMs([&] { paragraphs = readRtf(rtf).paragraphs.size(); });
    std::printf("lesson RTF: %lld characters, %lld paragraphs\n", static_cast<long long>(rtf.size()),
                static_cast<long long>(paragraphs));
    std::printf("read  1 MB lesson: %8.1f ms (target < 100 ms)\n", readMs);
    std::printf("write 1 MB lesson: %8.1f ms (target < 100 ms)\n", writeMs);

    const qsizetype size = 10'000'000;
    QString words;
    words.reserve(size);
    while (words.size() < size)
        words += QStringLiteral("\\b\\cf1\\'c4\\'e3\\par ");
    const struct {
        const char *name;
        QString rtf;
    } hostile[] = {
        {"10 M open groups", QStringLiteral("{\\rtf1 ") + QString(size, QLatin1Char('{'))},
        {"10 M characters of text", QStringLiteral("{\\rtf1 ") + QString(size, QLatin1Char('a'))},
        {"10 M characters of control words", QStringLiteral("{\\rtf1\\ansicpg936 ") + words},
    };
    for (const auto &h : hostile) {
        const double ms = medianMs([&] { (void)readRtf(h.rtf); }, 3);
        std::printf("read %-32s %8.1f ms (target < 2000 ms, linear in size)\n", h.name, ms);
    }
    return 0;
}
