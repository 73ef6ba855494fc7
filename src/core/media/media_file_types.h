#pragma once
// The one list of media file types of the program: the files the FFmpeg libraries here decode
// (for the waveform) and mpv here plays, by their usual suffixes. Every dialog that asks for a
// media file offers them through mediaFileFilter(); nothing else in the program keeps a list.

#include <QString>
#include <QStringList>

namespace lirra {

// Lower-case suffixes without the dot.
const QStringList &audioFileSuffixes();
const QStringList &videoFileSuffixes();

// The filter of a media file dialog, in Qt's form: "所有媒体文件" first (so it is the one
// selected when the dialog opens), then the sound files, the video files and all files. Each
// suffix is offered in lower and upper case, since file names from other systems often shout
// ("LESSON1.MP3") and the desktop's dialogs match patterns case by case.
QString mediaFileFilter();

} // namespace lirra
