#pragma once
// Every path question of the program is answered here. The "program folder" of the data files is
// the data folder ($LIRRA_HOME, else $XDG_DATA_HOME/lirra, else ~/.local/share/lirra); scratch
// WAV files live in the cache folder ($XDG_CACHE_HOME/lirra, else ~/.cache/lirra); the settings
// store lives in the config folder ($XDG_CONFIG_HOME/lirra, else ~/.config/lirra).

#include <QProcessEnvironment>
#include <QString>

namespace lirra {

class AppPaths {
public:
    // Folders as the environment names them (see above).
    static AppPaths fromEnvironment(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    AppPaths(QString dataFolder, QString cacheFolder, QString configFolder);

    const QString &dataFolder() const { return m_data; }
    const QString &cacheFolder() const { return m_cache; }
    const QString &configFolder() const { return m_config; }

    QString libraryFolder() const;      // data folder + "/reallrt"
    QString defaultLibraryPath() const; // data folder + "/reallrt/real.lrt"
    QString courseFolder() const;       // data folder + "/yinfile"
    QString courseFilePath(const QString &courseName) const;   // yinfile/<name>.yin
    // The course folder beside yinfile/ (not in it): the lesson MP3s and the plan file. The
    // exported course "media" thus finds its lessons in the media folder.
    QString courseMediaFolder(const QString &courseName) const; // <data>/<name>
    QString exportCoursePath() const;   // yinfile/media.yin, the repeater's export
    QString planFilePath(const QString &courseName) const; // <data>/<name>/fuduplan.ini
    QString mediaFolder() const;        // data folder + "/media", first folder of media dialogs
    QString studyLogPath() const;       // data folder + "/study.log", the learner's log of plays
    QString repeaterScratchWav() const; // cache folder + "/mp3file.wav"
    QString learnerScratchWav() const;  // cache folder + "/mp3towavfile.wav"
    QString recorderWav() const;        // cache folder + "/recorder.wav"
    QString attachmentFolder() const;   // cache folder + "/attachments", copies of opened attachments
    QString instanceLockFolder() const; // where start-up keeps its instance locks

    // A path stored in a data file (possibly a Windows path such as "H:\real\media\第60课.mp3"):
    // the path itself when it exists, else the first existing file under the data folder named by
    // its trailing components ("real/media/第60课.mp3", "media/第60课.mp3", "第60课.mp3"), then
    // by its bare name in the media folder, else "". A ".." component never leads anywhere.
    QString resolveStoredPath(const QString &storedPath) const;

    // Creates the data folder with reallrt/, yinfile/ and media/, and the cache folder.
    // Returns false when a folder cannot be made.
    bool ensureFolders() const;

private:
    QString m_data;
    QString m_cache;
    QString m_config;
};

} // namespace lirra
