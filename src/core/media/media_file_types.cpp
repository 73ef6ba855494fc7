/*
 * Holds the program's audio and video suffix lists and builds the file dialog filter from them.
 * Each suffix appears in lower and upper case.
 */
#include "core/media/media_file_types.h"

namespace lirra {

namespace {

QString patterns(const QStringList &suffixes)
{
    QStringList out;
    for (const QString &suffix : suffixes)
        out << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return out.join(QLatin1Char(' '));
}

} // namespace

const QStringList &audioFileSuffixes()
{
    // RealMedia (.rm, .rmj) is listed as sound: the lessons of old courses are RealAudio.
    static const QStringList suffixes{
        QStringLiteral("mp3"), QStringLiteral("mp2"), QStringLiteral("mpa"), QStringLiteral("wav"),
        QStringLiteral("m4a"), QStringLiteral("m4b"), QStringLiteral("aac"), QStringLiteral("ogg"),
        QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("flac"), QStringLiteral("wma"),
        QStringLiteral("ra"), QStringLiteral("rm"), QStringLiteral("rmj"), QStringLiteral("aif"),
        QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("au"), QStringLiteral("amr"),
        QStringLiteral("ape"), QStringLiteral("wv"), QStringLiteral("ac3"), QStringLiteral("mka")};
    return suffixes;
}

const QStringList &videoFileSuffixes()
{
    static const QStringList suffixes{
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mkv"), QStringLiteral("webm"),
        QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("mpv"),
        QStringLiteral("m1v"), QStringLiteral("m2v"), QStringLiteral("vob"), QStringLiteral("ts"),
        QStringLiteral("mov"), QStringLiteral("3gp"), QStringLiteral("wmv"), QStringLiteral("asf"),
        QStringLiteral("flv"), QStringLiteral("ogv"), QStringLiteral("rmvb"), QStringLiteral("swf")};
    return suffixes;
}

QString mediaFileFilter()
{
    // Built once on first use. The first group joins both lists, so its patterns are the sound
    // patterns followed by the video patterns.
    static const QString filter = QStringLiteral("所有媒体文件 (%1);;声音文件 (%2);;视频文件 (%3);;所有文件 (*)")
                                      .arg(patterns(audioFileSuffixes() + videoFileSuffixes()),
                                           patterns(audioFileSuffixes()), patterns(videoFileSuffixes()));
    return filter;
}

} // namespace lirra
