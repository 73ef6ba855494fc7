#pragma once
// The own-voice scores of one course, kept in its side file "<name>.scores": every take's result
// is saved at once (the file is small); see SideFileKeeper for files that cannot be read or
// written. The course file itself is never written.

#include "core/practice/side_file_keeper.h"
#include "core/practice/voice_scores.h"

namespace lirra {

class VoiceScoreStore {
public:
    // title: the title of the messages ("Lirra之音").
    VoiceScoreStore(MessageSink &messages, QString title);

    // Opens the side file of the course at dataFilePath, unless it is the one open. An empty path
    // closes it (nothing is kept).
    void open(const QString &dataFilePath);
    bool isOpen() const { return m_keeper.isOpen(); }

    const VoiceScores &scores() const { return m_scores; }
    // Records one take and saves; the sentence's score after it (a default one when closed).
    VoiceScore record(const SentenceKey &key, int similarity, QDate today);

private:
    SideFileKeeper m_keeper;
    VoiceScores m_scores;
};

} // namespace lirra
