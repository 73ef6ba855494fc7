#pragma once
// The multimedia control over libmpv for playback and the audio-device layer for recording.
// "play" plays from mci_from (if given) to mci_to (if given), where mpv ends playback on the
// exact sample; "Record" captures in the format of the opened WAV file, "Save" writes the take
// into that file.

#include "core/media/multimedia_control.h"
#include "core/media/pcm_format.h"
#include "core/media/playback_speed.h"

#include <QMap>
#include <QTimer>
#include <memory>

struct mpv_event;

namespace lirra::media {

class MpvSeekTracker;
class MpvSession;
class SdlAudioCapture;

class MpvMultimediaControl : public MultimediaControl {
    Q_OBJECT
public:
    explicit MpvMultimediaControl(const QMap<QString, QString> &extraOptions = {}, QObject *parent = nullptr);
    ~MpvMultimediaControl() override;

    void mci_notify(bool) override {}
    void mci_wait(bool) override {}
    void mci_shareable(bool) override {}
    void mci_update_interval(int intervalMs) override;
    void mci_file_name(const QString &path) override { m_fileName = path; }
    bool mci_command(const QString &command) override;
    void mci_from(qint32 positionMs) override { m_fromMs = qMax(0, positionMs); }
    void mci_to(qint32 positionMs) override { m_toMs = qMax(0, positionMs); }
    int mci_mode() const override;
    qint32 mci_length() const override;
    qint32 mci_position() const override;
    void mci_set_speed(double speed) override;
    double mci_get_speed() const override { return speedOfTenths(m_speedTenths); }
    QString lastError() const override { return m_lastError; }

private:
    bool open();
    bool play();
    void stop();
    void close();
    bool record();
    bool save();
    bool fail(const QString &error);
    void onEvent(const mpv_event &event);
    void updateStatusTimer();

    MpvSession *m_session = nullptr;
    std::unique_ptr<MpvSeekTracker> m_seek;
    SdlAudioCapture *m_capture = nullptr;
    QString m_fileName;
    QString m_openFile;
    QString m_lastError;
    bool m_open = false;
    bool m_playing = false;
    bool m_recording = false;
    bool m_atEnd = false;
    qint32 m_fromMs = -1;
    qint32 m_toMs = -1;
    qint32 m_requestedMs = -1; // last seek target, the truth until playback restarts after it
    bool m_loadedWithEnd = false;
    qint32 m_endMs = -1; // the end of the running play, -1 for the end of the file
    qint32 m_timePosMs = 0;
    qint32 m_lengthMs = 0;
    PcmFormat m_recordFormat;
    QByteArray m_take; // captured PCM since "Record"
    int m_intervalMs = 1000;
    int m_speedTenths = NormalSpeedTenths;
    QTimer m_status;
};

} // namespace lirra::media
