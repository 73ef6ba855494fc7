#pragma once
// The hard sentences of one course or text library, kept in its side file: every change is saved
// at once (the file is small), and a file that cannot be read or understood is told once through
// the message sink and never overwritten (see SideFile). The data file itself is never written.

#include "core/common/message_sink.h"
#include "core/practice/hard_queue.h"
#include "core/practice/side_file.h"

#include <QDate>

#include <memory>

namespace lirra {

class HardSentenceStore {
public:
    // title: the title of the messages ("Lirra之音", "Lirra复读机").
    HardSentenceStore(MessageSink &messages, QString title);
    ~HardSentenceStore();

    // Opens the side file of the course or library at dataFilePath, unless it is the one open.
    // An empty path closes it (no data file: nothing is marked, nothing saved).
    void open(const QString &dataFilePath);
    const QString &dataFilePath() const { return m_dataFilePath; }
    bool isOpen() const { return m_file != nullptr; }
    QString sideFilePath() const;

    const HardQueue &queue() const { return m_queue; }
    bool isMarked(const SentenceKey &key) const { return m_queue.isMarked(key); }

    // Each saves the side file when the queue changed; return whether it changed.
    bool setMarked(const SentenceKey &key, bool marked, QDate today);
    bool heard(const SentenceKey &key, QDate today, bool failed);

private:
    void save();

    MessageSink &m_messages;
    QString m_title;
    QString m_dataFilePath;
    std::unique_ptr<SideFile> m_file;
    HardQueue m_queue;
    bool m_saveFailureTold = false;
};

} // namespace lirra
