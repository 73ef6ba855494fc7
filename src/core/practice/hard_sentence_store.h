#pragma once
// The hard sentences of one course or text library, kept in its side file "<name>.hard": every
// change is saved at once (the file is small); see SideFileKeeper for files that cannot be read
// or written. The data file itself is never written.

#include "core/practice/hard_queue.h"
#include "core/practice/side_file_keeper.h"

#include <QDate>

namespace lirra {

class HardSentenceStore {
public:
    // title: the title of the messages ("Lirra之音", "Lirra复读机").
    HardSentenceStore(MessageSink &messages, QString title);

    // Opens the side file of the course or library at dataFilePath, unless it is the one open.
    // An empty path closes it (no data file: nothing is marked, nothing saved).
    void open(const QString &dataFilePath);
    const QString &dataFilePath() const { return m_keeper.dataFilePath(); }
    bool isOpen() const { return m_keeper.isOpen(); }
    QString sideFilePath() const { return m_keeper.sideFilePath(); }

    const HardQueue &queue() const { return m_queue; }
    bool isMarked(const SentenceKey &key) const { return m_queue.isMarked(key); }

    // Each saves the side file when the queue changed; return whether it changed.
    bool setMarked(const SentenceKey &key, bool marked, QDate today);
    bool heard(const SentenceKey &key, QDate today, bool failed);

private:
    SideFileKeeper m_keeper;
    HardQueue m_queue;
};

} // namespace lirra
