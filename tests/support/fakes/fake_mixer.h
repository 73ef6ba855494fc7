#pragma once
// A mixer whose open result and controls the test sets; records every volume set. A volume set
// is what the control then holds; a test sets speakerLevel / micLevel as another program would.

#include "core/media/mixer.h"

#include <QStringList>

namespace lirra::test {

class FakeMixer : public Mixer {
public:
    int open() override { return openResult; }
    std::optional<Bounds> speakerBounds() const override { return speaker; }
    std::optional<Bounds> micBounds() const override { return mic; }
    bool setSpeakerVolume(int value) override
    {
        calls << QStringLiteral("speaker %1").arg(value);
        if (speaker)
            speakerLevel = value;
        return speaker.has_value();
    }
    bool setMicVolume(int value) override
    {
        calls << QStringLiteral("mic %1").arg(value);
        if (mic)
            micLevel = value;
        return mic.has_value();
    }
    std::optional<int> speakerVolume() override { return speaker ? speakerLevel : std::nullopt; }
    std::optional<int> micVolume() override { return mic ? micLevel : std::nullopt; }

    int openResult = 0;
    std::optional<Bounds> speaker = Bounds{0, 65535};
    std::optional<Bounds> mic = Bounds{0, 65535};
    std::optional<int> speakerLevel = 0;
    std::optional<int> micLevel = 0;
    QStringList calls;
};

} // namespace lirra::test
