#pragma once
// The media commands of lirra-tool live in two modules beside the tool, so that each command loads
// only the libraries it needs: lirra-tool-decode.so (decode, silence: the FFmpeg libraries only)
// and lirra-tool-media.so (mci, demo, align, similarity: the players, the sound card and the speech voice). Commands
// that need neither start without loading any. The tool loads a module only to run one of its
// commands.

#include <QStringList>

// Each module's one entry: runs the media command `name` with its arguments and returns its exit
// code (2 for a name the module does not know).
#define LIRRA_TOOL_MEDIA_ENTRY "lirraToolMediaCommand"
using LirraToolMediaEntry = int(const char *name, const QStringList *arguments);

// lirra-tool-picture.so (stats --png: QtGui only) takes the process as main() got it and makes
// its own graphical application.
#define LIRRA_TOOL_PICTURE_ENTRY "lirraToolPictureMain"
using LirraToolPictureEntry = int(int argc, char **argv);

namespace lirra::tool {

// lirra-tool-decode.so
int runDecode(const QStringList &arguments);
// Decodes source into the WAV file target through the decoder the repeater and the learner use,
// waiting for it. False with the decoder's error text on failure.
bool decodeAsThePlayersDo(const QString &source, const QString &target, bool showProgress, QString *error);
int runSilence(const QStringList &arguments);

// lirra-tool-media.so
int runMci(const QStringList &arguments);
int runDemo(const QStringList &arguments);
int runAlign(const QStringList &arguments);
int runSimilarity(const QStringList &arguments);

} // namespace lirra::tool
