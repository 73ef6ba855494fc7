#pragma once
// One cue of a subtitle or lyrics file: a start, an end when the format has one, and its text
// lines joined by "\n" (no empty lines: the formats cannot hold them).

#include <QList>
#include <QString>

namespace lirra {

struct SubtitleCue {
    qint64 startMs = 0;
    qint64 endMs = -1; // -1: the format gives none (LRC)
    QString text;
    int line = 0; // 1-based line of the file where the cue's time stands; 0 for cues made here

    friend bool operator==(const SubtitleCue &a, const SubtitleCue &b)
    {
        return a.startMs == b.startMs && a.endMs == b.endMs && a.text == b.text;
    }
};

enum class SubtitleFormat { Lrc, Srt };

} // namespace lirra
