#pragma once
// The mixer over ALSA's simple mixer interface: "Master" playback volume for the speaker,
// "Capture" (else "Mic") capture volume for the microphone. Works on plain ALSA and on the
// PulseAudio and PipeWire plugins behind the "default" card.

#include "core/media/mixer.h"

#include <QString>
#include <memory>

namespace lirra::media {

class AlsaMixer : public Mixer {
public:
    explicit AlsaMixer(QString card = QStringLiteral("default"));
    ~AlsaMixer() override;

    int open() override;
    std::optional<Bounds> speakerBounds() const override;
    std::optional<Bounds> micBounds() const override;
    bool setSpeakerVolume(int value) override;
    bool setMicVolume(int value) override;
    std::optional<int> speakerVolume() override;
    std::optional<int> micVolume() override;

private:
    struct Handles;
    void takeInChanges();

    QString m_card;
    std::unique_ptr<Handles> m_handles;
};

} // namespace lirra::media
