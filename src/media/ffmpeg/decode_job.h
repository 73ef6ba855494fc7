#pragma once
// One decoding on its own thread. Its signals are queued to the thread that created it.

#include "media/ffmpeg/cancel_token.h"

#include <QThread>
#include <memory>

namespace lirra::media {

class DecodeJob : public QThread {
    Q_OBJECT
public:
    DecodeJob(QString sourcePath, QString targetPath, QObject *parent = nullptr);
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
    CancelToken m_cancel;
};

} // namespace lirra::media
