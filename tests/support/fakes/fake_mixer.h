#pragma once
// A mixer whose open result and controls the test sets; records every volume set.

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
        return speaker.has_value();
    }
    bool setMicVolume(int value) override
    {
        calls << QStringLiteral("mic %1").arg(value);
        return mic.has_value();
    }

    int openResult = 0;
    std::optional<Bounds> speaker = Bounds{0, 65535};
    std::optional<Bounds> mic = Bounds{0, 65535};
    QStringList calls;
};

} // namespace lirra::test
