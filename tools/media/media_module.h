#pragma once
// The media commands of lirra-tool live in a module of their own (lirra-tool-media.so beside the
// tool), so that commands which need no sound card, decoder or player start without loading the
// media libraries. The tool loads the module only to run one of these commands.

#include <QStringList>

// The module's one entry: runs the media command `name` with its arguments and returns its exit
// code (2 for a name the module does not know).
#define LIRRA_TOOL_MEDIA_ENTRY "lirraToolMediaCommand"
using LirraToolMediaEntry = int(const char *name, const QStringList *arguments);

namespace lirra::tool {

int runDecode(const QStringList &arguments);
// Decodes source into the WAV file target through the decoder the repeater and the learner use,
// waiting for it. False with the decoder's error text on failure.
bool decodeAsThePlayersDo(const QString &source, const QString &target, bool showProgress, QString *error);
int runMci(const QStringList &arguments);
int runDemo(const QStringList &arguments);
int runSilence(const QStringList &arguments);

} // namespace lirra::tool
