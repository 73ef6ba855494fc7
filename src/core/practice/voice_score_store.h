#pragma once
// The own-voice scores of one course, kept in its side file: every take's result is saved at once
// (the file is small), and a file that cannot be read or understood is told once through the
// message sink and never overwritten (see SideFile). The course file itself is never written.

#include "core/common/message_sink.h"
#include "core/practice/side_file.h"
#include "core/practice/voice_scores.h"

#include <memory>

namespace lirra {

class VoiceScoreStore {
public:
    // title: the title of the messages ("Lirra之音").
    VoiceScoreStore(MessageSink &messages, QString title);
    ~VoiceScoreStore();

    // Opens the side file of the course at dataFilePath, unless it is the one open. An empty path
    // closes it (nothing is kept).
    void open(const QString &dataFilePath);
    bool isOpen() const { return m_file != nullptr; }

    const VoiceScores &scores() const { return m_scores; }
    // Records one take and saves; the sentence's score after it (a default one when closed).
    VoiceScore record(const SentenceKey &key, int similarity, QDate today);

private:
    MessageSink &m_messages;
    QString m_title;
    QString m_dataFilePath;
    std::unique_ptr<SideFile> m_file;
    VoiceScores m_scores;
    bool m_saveFailureTold = false;
};

} // namespace lirra
