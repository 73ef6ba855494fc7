#pragma once
// The command-string interpreter over devices the test drives: every "open" makes a new fake
// wave device or sequencer, and the latest of each is kept here. Takes are kept in dir.

#include "core/recorder/mci_interpreter.h"
#include "support/fakes/fake_sequencer.h"
#include "support/fakes/fake_wave_device.h"

#include <QTemporaryDir>

namespace lirra::test {

struct FakeMciDevices {
    QTemporaryDir dir;
    FakeWaveDevice *wave = nullptr;
    FakeSequencer *sequencer = nullptr;
    bool sequencerOpens = true; // the next sequencer opens its file
    MciInterpreter mci{{[this] {
                            auto d = std::make_unique<FakeWaveDevice>();
                            wave = d.get();
                            return d;
                        },
                        [this] {
                            auto s = std::make_unique<FakeSequencer>();
                            s->canOpen = sequencerOpens;
                            sequencer = s.get();
                            return s;
                        }},
                       dir.path()};
};

} // namespace lirra::test
