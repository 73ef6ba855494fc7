#pragma once
// The side file of the data file open now, for a store that saves every change at once: opening
// another data file reads its side file (a file that cannot be read or understood is told once
// through the message sink and never overwritten, see SideFile), and a failing save is told once,
// not at every change, until a save succeeds again. The data file itself is never written.

#include "core/common/message_sink.h"
#include "core/practice/side_file.h"

#include <functional>
#include <memory>

namespace lirra {

class SideFileKeeper {
public:
    struct Kind {
        QString suffix; // ".hard", ".scores"
        QString format; // the "format" member of the file
        QString what;   // the content's Chinese name in messages
    };
    using Parse = std::function<bool(const QJsonObject &, QString *)>;

    // title: the title of the messages ("Lirra之音", "Lirra复读机").
    SideFileKeeper(MessageSink &messages, QString title, Kind kind);
    ~SideFileKeeper();

    // Opens the side file of the data file at dataFilePath, unless it is the one open: the store
    // empties its data (clear), then parse fills it from the file. An empty path closes it.
    // Returns whether another file was opened or closed.
    bool open(const QString &dataFilePath, const std::function<void()> &clear, const Parse &parse);
    bool isOpen() const { return m_file != nullptr; }
    const QString &dataFilePath() const { return m_dataFilePath; }
    QString sideFilePath() const { return m_file ? m_file->path() : QString(); }

    // Writes content; nothing when closed or when the file is kept from being overwritten.
    void save(const QJsonObject &content);

private:
    MessageSink &m_messages;
    QString m_title;
    Kind m_kind;
    QString m_dataFilePath;
    std::unique_ptr<SideFile> m_file;
    bool m_saveFailureTold = false;
};

} // namespace lirra
