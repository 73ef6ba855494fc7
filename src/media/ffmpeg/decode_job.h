#pragma once
// One decoding on its own thread. Its signals are queued to the thread that created it.

#include "media/ffmpeg/cancel_token.h"
#include "media/ffmpeg/decode_to_wav.h"

#include <QThread>
#include <functional>
#include <memory>

namespace lirra::media {

class DecodeJob : public QThread {
    Q_OBJECT
public:
    // What the job runs on its thread; decodeToWav, or a wrapper around it.
    using DecodeFunction = std::function<DecodeToWavResult(
        const QString &sourcePath, const QString &targetPath, const std::function<void(double)> &progress,
        CancelToken *cancel)>;

    DecodeJob(QString sourcePath, QString targetPath, DecodeFunction decode, QObject *parent = nullptr);
    ~DecodeJob() override;

    // Returns at once; the job ends soon after, without writing its target.
    void cancel() { m_cancel.cancel(); }

signals:
    void progressed(double fraction);
    // error is empty when the target is complete.
    void ended(const QString &error);

protected:
    void run() override;

private:
    QString m_source;
    QString m_target;
    DecodeFunction m_decode;
    CancelToken m_cancel;
};

} // namespace lirra::media
