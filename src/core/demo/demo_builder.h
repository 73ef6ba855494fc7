#pragma once
// Builds the demo material from a parsed source: per lesson one MP3 of its sentences, the course
// file and a text library over the same MP3s, laid out as in a data folder:
//   yinfile/<course>.yin      header label "<lesson>.mp3"; sentence label = start in tenths,
//                             body = English + Chinese
//   <course>/<lesson>.mp3     the lesson's sound
//   reallrt/real.lrt          one lesson node per MP3 (caption "<course>/<lesson>.mp3", relative to
//                             the data folder), one mark node per sentence, and a lesson text with
//                             each sentence after its blue 9-point mark, then "<备注>" and the note
// No plan file is written: the learner makes one for the course's lessons itself.
//
// Each sentence is one segment of its lesson's sound: silence, speech, silence, padded to a whole
// tenth of a second, so every start is an exact tenth and its caption is exact. The learner plays
// a sentence up to the next start (the last one up to 100 ms before the end) and acts 50 ms before
// it; the repeater's marks sit on the starts. The lead silence keeps a start out of the speech,
// the trail silence keeps the end of a play out of it.

#include "core/demo/demo_source.h"
#include "core/learner/course_record.h"
#include "core/repeater/library_codec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace lirra {

// Speaks text into signed 16-bit mono PCM at *sampleRateHz.
using SpeechSynthesis = std::function<bool(const QString &text, QByteArray *pcm, int *sampleRateHz, QString *error)>;
// Encodes signed 16-bit mono PCM into an MP3 file at path.
using Mp3Writer = std::function<bool(const QByteArray &pcm, int sampleRateHz, const QString &path, QString *error)>;

struct DemoTiming {
    int leadMs = 200;  // silence before the speech of a sentence (at least 100 ms)
    int trailMs = 400; // silence after it (at least 300 ms), before the padding
};

struct LessonAudio {
    QByteArray pcm;             // the whole lesson, signed 16-bit mono
    QList<qint64> startTenths;  // one start per sentence
};

// Lays the sentences' speech end to end as segments. sampleRateHz must be a multiple of 10.
LessonAudio layoutLessonAudio(const QList<QByteArray> &speech, int sampleRateHz, const DemoTiming &timing = {});

// The course records and the text library of the demo, given each lesson's sentence starts.
QList<CourseRecord> demoCourseRecords(const DemoSource &source, const QList<QList<qint64>> &startTenths);
LibraryContent demoLibrary(const DemoSource &source, const QList<QList<qint64>> &startTenths);

// The lesson text of one lesson, as RTF.
QString demoLessonRtf(const DemoLesson &lesson, const QList<qint64> &startTenths);

struct DemoReport {
    qint64 totalBytes = 0;    // of every file written
    double soundSeconds = 0;  // of all lessons together
};

// Writes the whole demo into outDir, which is replaced as a whole: the material is made in a
// folder beside it first, so a failed build leaves the previous outDir as it was.
bool buildDemo(const DemoSource &source, const QString &outDir, const SpeechSynthesis &speak,
               const Mp3Writer &writeMp3, QString *error, DemoReport *report = nullptr);

} // namespace lirra
