#pragma once
// A sequencer that opens files accepted by canOpen and plays until finish() is called.

#include "core/media/sequencer.h"

#include <QStringList>

namespace lirra::test {

class FakeSequencer : public Sequencer {
public:
    bool open(const QString &path) override
    {
        calls << "open " + path;
        return canOpen;
    }
    bool play() override
    {
        calls << QStringLiteral("play");
        return canPlay;
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void close() override { calls << QStringLiteral("close"); }
    QString lastError() const override { return QStringLiteral("fake sequencer"); }

    void finish() { emit finished(); }

    bool canOpen = true;
    bool canPlay = true;
    QStringList calls;
};

} // namespace lirra::test
