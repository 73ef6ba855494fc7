#pragma once
// The repeater's controller over fakes, in a throw-away data folder: the common part of the
// controller tests' rigs. `Dialogs` lets a test answer file dialogs its own way.

#include "core/common/settings_store.h"
#include "core/repeater/repeater_controller.h"
#include "support/fakes/fake_clip_player.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_lesson_text.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/manual_clock.h"
#include "support/manual_timer.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QFile>
#include <QTest>

namespace lirra::test {

template <class Dialogs = FakeFileDialogs>
struct RepeaterControllerRig {
    TempEnv env;
    SettingsStore settings{env.paths.configFolder()};
    RecordingMessageSink sink;
    Dialogs dialogs;
    FakeLessonText texts;
    FakeLauncher launcher;
    FakeClipPlayer player;
    FakeMp3Decoder decoder;
    ManualTimerFactory timers;
    ManualClock clock;
    RepeaterController c{env.paths, settings, sink, dialogs, texts, launcher, player, &decoder, timers, clock};

    RepeaterControllerRig() { env.paths.ensureFolders(); }

    // The path of `name` in the media folder.
    QString media(const QString &name) const { return env.paths.mediaFolder() + QLatin1Char('/') + name; }
    // Creates `name` in the media folder, empty.
    void touchMedia(const QString &name) const
    {
        QFile file(media(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The first record after `after` captioned `caption` or the media folder's file `caption`;
    // -1 when there is none.
    qsizetype positionOf(const QString &caption, qsizetype after = -1) const
    {
        const LibraryContent &content = c.document().content();
        for (qsizetype p = after + 1; p < content.nodeCount(); ++p) {
            if (content.nodes.at(p).captionText() == caption || content.nodes.at(p).captionText() == media(caption))
                return p;
        }
        return -1;
    }
    // The selected node's caption; empty when none is selected.
    QString selected() const
    {
        const qsizetype p = c.selectedPosition();
        return p < 0 ? QString() : c.document().content().nodes.at(p).captionText();
    }
};

} // namespace lirra::test
