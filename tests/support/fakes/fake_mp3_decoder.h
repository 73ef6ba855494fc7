#pragma once
// A decoder that records its calls; finish() writes the target (if given bytes) and sends
// mp3_done as a finished job would.

#include "core/media/mp3_decoder.h"

#include <QFile>
#include <QStringList>

namespace lirra::test {

class FakeMp3Decoder : public Mp3Decoder {
public:
    using Mp3Decoder::Mp3Decoder;

    void mp3_close() override { calls << QStringLiteral("close"); m_running = false; }
    void mp3_open(const QString &sourcePath, const QString &targetPath) override
    {
        calls << "open " + sourcePath + " " + targetPath;
        m_source = sourcePath;
        m_target = targetPath;
    }
    void mp3_start() override { calls << QStringLiteral("start"); m_running = true; }
    void mp3_set_mode(int mode) override { calls << QStringLiteral("set_mode %1").arg(mode); }
    bool isRunning() const override { return m_running; }
    QString lastError() const override { return m_error; }

    const QString &sourcePath() const { return m_source; }
    const QString &targetPath() const { return m_target; }

    // Ends the running job: with an empty error the target gets wavBytes; then mp3_done.
    void finish(const QByteArray &wavBytes, const QString &error = {})
    {
        m_running = false;
        m_error = error;
        if (error.isEmpty()) {
            QFile file(m_target);
            if (file.open(QIODevice::WriteOnly))
                file.write(wavBytes);
        }
        emit mp3_done();
    }

    QStringList calls;

private:
    QString m_source;
    QString m_target;
    QString m_error;
    bool m_running = false;
};

} // namespace lirra::test
