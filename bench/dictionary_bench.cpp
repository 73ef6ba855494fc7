// Figures for point translation: the load of a 120,000-word StarDict dictionary made here, read
// away from the user-interface thread (target: ready within 1 s, the event loop never blocked
// longer than 50 ms meanwhile); one tip for a word found only after 8 shortenings (target at most
// 0.2 ms).

#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/common/thread_pool_runner.h"
#include "core/dictionary/point_translation.h"
#include "media/stardict/stardict_source.h"
#include "media/stardict/stardict_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace lirra;

namespace {

// The generated words number Words; the extra "run" entry appended afterwards makes the printed
// count Words + 1.
constexpr int Words = 120000;

// PointTranslation needs a MessageSink; this one drops every message, so the benchmark prints only
// its figures.
class SilentSink : public MessageSink {
public:
    void showMessage(const QString &, const QString &, MessageIcon) override {}
};

// Distinct made-up words of 5 to 11 letters, with short Chinese articles.
QList<stardict::WriterEntry> makeEntries()
{
    QList<stardict::WriterEntry> entries;
    // The extra 1 is room for the "run" entry appended after the loop.
    entries.reserve(Words + 1);
    quint32 seed = 16;
    for (int i = 0; i < Words; ++i) {
        QString word;
        // The first letters are the base-26 digits of i, least significant first: i = 27 gives 'b'
        // (27 % 26 = 1), then 27 / 26 = 1 gives 'b', so "bb". The do-while still writes 'a' for i
        // = 0.
        int n = i;
        do {
            word += QLatin1Char('a' + char(n % 26));
            n /= 26;
        } while (n > 0);
        // A linear congruential step from a fixed start, so every run builds the same dictionary.
        seed = seed * 1103515245u + 12345u;
        // Adds 2 + (top four bits % 6), that is 2 to 7 letters. For example seed >> 28 = 9 gives 9
        // % 6 = 3, so 5 letters. Each letter comes from a different 3-bit shift of the same seed.
        for (int extra = 2 + int(seed >> 28) % 6; extra > 0; --extra)
            word += QLatin1Char('a' + char((seed >> (extra * 3)) % 26));
        // The index in each article makes every article text different.
        entries.append({word, QStringLiteral("跑；运行；奔跑；经营 (%1)").arg(i)});
    }
    // "run" is the entry the shortened lookups below are expected to reach.
    entries.append({QStringLiteral("run"), QStringLiteral("跑；运行")});
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Both the dictionary and the settings live here, and they are removed when main returns.
    QTemporaryDir dir;
    stardict::WriterOptions options;
    options.bookName = QStringLiteral("bench");
    QString error;
    // On failure, saveBook's error text is printed and the benchmark exits with 1 before anything
    // is timed.
    if (!stardict::saveBook(stardict::writeBook(makeEntries(), options), dir.filePath(QStringLiteral("dict")),
                            QStringLiteral("bench"), false, &error)) {
        std::fprintf(stderr, "cannot write the dictionary: %s\n", qPrintable(error));
        return 1;
    }

    SettingsStore settings(dir.filePath(QStringLiteral("config")));
    SilentSink sink;
    StarDictSource source({dir.filePath(QStringLiteral("dict"))});
    double loadMs = 0, longestBlockMs = 0;
    double tipMs = 0;
    {
        ThreadPoolRunner runner;
        PointTranslation translation(settings, sink, source, runner);
        translation.setChecked(true);
        const QString text = QStringLiteral("Some people like runxxxxxxxxy every morning. ").repeated(40);
        // Index 20 falls on the first 'x' of "runxxxxxxxxy", which starts at index 17 after "Some
        // people like ".
        const int pointer = 20; // inside the fifth word
        QElapsedTimer total, tick;
        QTimer beat;
        // With a 1 ms interval, any longer gap between ticks means the event loop was held up for
        // that long.
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            // Keeps the longest gap since the previous tick, then restarts the measurement from
            // this tick.
            longestBlockMs = std::max(longestBlockMs, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        // Takes one last gap reading, so a stall just before readiness still counts. It then stops
        // the beat and ends app.exec().
        translation.setReadyCallback([&] {
            loadMs = total.nsecsElapsed() / 1e6;
            longestBlockMs = std::max(longestBlockMs, tick.nsecsElapsed() / 1e6);
            beat.stop();
            app.quit();
        });
        total.start();
        tick.start();
        beat.start();
        // This tip is requested before the event loop runs. exec() returns only when the ready
        // callback calls quit.
        translation.tipAt(text, pointer);
        app.exec();

        // The 8th shortening of "runxxxxxxxx" is "run"; "runxxxxxxxxy" would need 9.
        const QString word8 = QStringLiteral("Some people like runxxxxxxxx every morning. ").repeated(40);
        const PointTranslation::Tip check = translation.tipAt(word8, pointer);
        // Only a warning: the timing below still runs even if the lookup failed.
        if (check.action != PointTranslation::Tip::Show)
            std::fprintf(stderr, "warning: the 8-shortening lookup found nothing\n");
        // 20,000 calls are timed together and the total is divided by the count, giving the mean
        // time of one tip.
        constexpr int Lookups = 20000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Lookups; ++i)
            translation.tipAt(word8, pointer);
        tipMs = timer.nsecsElapsed() / 1e6 / Lookups;
    }
    std::printf("dictionary load, %d words:   %8.1f ms   (target <= 1000 ms)\n", Words + 1, loadMs);
    std::printf("longest event-loop block:    %8.1f ms   (target <= 50 ms)\n", longestBlockMs);
    std::printf("tip with 8 shortenings:      %8.4f ms   (target <= 0.2 ms)\n", tipMs);
    return 0;
}
