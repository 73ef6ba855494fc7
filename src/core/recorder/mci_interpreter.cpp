/*
 * Parses device command strings and runs them on wave-audio takes and sequencers, which are kept
 * in two maps keyed by lower-case alias. send() checks the length, splits the words, and checks
 * the verb and that a device name follows. It then routes open to open(), "close all" to clearing
 * both maps, and every other verb to the entry under that alias. A wave entry pairs a
 * WaveAudioDevice with the time format used to convert positions between bytes and the caller's
 * units; a sequencer entry tracks whether playback runs. Answer text reaches the caller only on
 * success.
 */
#include "core/recorder/mci_interpreter.h"

#include "core/media/sequencer.h"
#include "core/media/wave_device.h"
#include "core/recorder/mci_tokens.h"
#include "core/recorder/wave_audio_device.h"

#include <QFileInfo>
#include <QtNumeric>

namespace lirra {

namespace {

// Case-insensitive, so "TYPE" and "Type" both match the keyword "type".
bool is(const QString &word, QLatin1StringView keyword)
{
    return word.compare(keyword, Qt::CaseInsensitive) == 0;
}

// Plain decimal digits only, as the interface writes numbers.
std::optional<qint64> parseNumber(const QString &word)
{
    // Fifteen digits stay below 10^15, far inside qint64, so toLongLong cannot overflow; signs,
    // spaces and any other characters give nullopt.
    if (word.isEmpty() || word.size() > 15)
        return std::nullopt;
    for (const QChar c : word) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return word.toLongLong();
}

const QStringList &knownVerbs()
{
    // Stored lower-case; send() lowers the first word before looking it up here.
    static const QStringList verbs{
        QStringLiteral("open"), QStringLiteral("close"),  QStringLiteral("set"),
        QStringLiteral("seek"), QStringLiteral("record"), QStringLiteral("play"),
        QStringLiteral("stop"), QStringLiteral("status"), QStringLiteral("save")};
    return verbs;
}

QString modeWord(WaveAudioDevice::Mode mode)
{
    switch (mode) {
    case WaveAudioDevice::Mode::Recording:
        return QStringLiteral("recording");
    case WaveAudioDevice::Mode::Playing:
        return QStringLiteral("playing");
    case WaveAudioDevice::Mode::Stopped:
        break;
    }
    // Stopped, and any value outside the listed ones, reach this return.
    return QStringLiteral("stopped");
}

} // namespace

struct MciInterpreter::WaveEntry {
    std::unique_ptr<WaveAudioDevice> device;
    TimeFormat timeFormat = TimeFormat::Milliseconds;

    // With bytesPerSecond 176,400, 88,200 bytes gives 88,200 × 1000 / 176,400 = 500 ms; samples
    // divide by the block size instead.
    qint64 toTime(qint64 bytes) const
    {
        const PcmFormat &f = device->format();
        switch (timeFormat) {
        case TimeFormat::Bytes:
            return bytes;
        case TimeFormat::Samples:
            return bytes / f.blockAlignBytes();
        case TimeFormat::Milliseconds:
            break;
        }
        return bytes * 1000 / f.bytesPerSecond();
    }
    // nullopt when time in bytes does not fit in 64 bits (far beyond any take).
    std::optional<qint64> toBytes(qint64 time) const
    {
        const PcmFormat &f = device->format();
        qint64 bytes = 0;
        switch (timeFormat) {
        case TimeFormat::Bytes:
            // Bytes go through the device's alignDown, as the milliseconds result does. Samples
            // times the block size are already whole blocks.
            return device->alignDown(time);
        case TimeFormat::Samples:
            if (qMulOverflow(time, qint64(f.blockAlignBytes()), &bytes))
                return std::nullopt;
            return bytes;
        case TimeFormat::Milliseconds:
            break;
        }
        // Multiplying before dividing by 1000 keeps precision: 500 ms at 176,400 bytes/s gives
        // 88,200,000 / 1000 = 88,200 bytes.
        if (qMulOverflow(time, qint64(f.bytesPerSecond()), &bytes))
            return std::nullopt;
        return device->alignDown(bytes / 1000);
    }
};

struct MciInterpreter::SequencerDevice {
    std::unique_ptr<Sequencer> port;
    bool playing = false;
};

MciInterpreter::MciInterpreter(Backends backends, QString scratchFolder)
    : m_backends(std::move(backends)), m_scratchFolder(std::move(scratchFolder))
{
}

MciInterpreter::~MciInterpreter() = default;

quint32 MciInterpreter::mciSendString(const QString &command, QString *returnText)
{
    // Casts the enum to its numeric code for the port interface.
    return quint32(send(command, returnText));
}

MciError MciInterpreter::send(const QString &command, QString *returnText)
{
    // No command the recorder sends comes near this; a longer one is refused before it is split.
    constexpr qsizetype MaxCommandChars = 64 * 1024;
    if (command.size() > MaxCommandChars) {
        if (returnText)
            returnText->clear();
        return MciError::UnrecognizedKeyword;
    }
    QString answer;
    // An absent result is reported as a missing string argument and an empty list as a missing
    // command string, both before any device is looked at.
    const auto words = splitMciCommand(command);
    MciError result = MciError::None;
    if (!words)
        result = MciError::MissingStringArgument;
    else if (words->isEmpty())
        result = MciError::MissingCommandString;
    else if (!knownVerbs().contains(words->at(0).toLower()))
        result = MciError::UnrecognizedCommand;
    else if (words->size() < 2)
        result = MciError::MissingDeviceName;
    if (result != MciError::None) {
        if (returnText)
            returnText->clear();
        return result;
    }

    const QString verb = words->at(0).toLower();
    // open() stores aliases lower-case, so lowering here makes the lookup ignore case.
    const QString alias = words->at(1).toLower();
    if (verb == u"open") {
        result = open(*words);
    } else if (verb == u"close" && alias == u"all" && words->size() == 2) {
        m_waves.clear();
        m_sequencers.clear();
    } else if (auto s = m_sequencers.find(alias); s != m_sequencers.end()) {
        result = sequencerCommand(*s->second, verb, *words, &answer);
    } else if (auto w = m_waves.find(alias); w == m_waves.end()) {
        result = MciError::InvalidDeviceName;
    } else {
        WaveEntry &wave = *w->second;
        // Counts the words after verb and alias; record, stop and close accept none.
        const qsizetype extra = words->size() - 2;
        if (verb == u"close") {
            result = extra == 0 ? MciError::None : MciError::UnrecognizedKeyword;
            // erase destroys the entry and its device, so wave and w are not touched after this.
            if (result == MciError::None)
                m_waves.erase(w);
        } else if (verb == u"set") {
            result = set(wave, *words);
        } else if (verb == u"seek") {
            result = seek(wave, *words);
        } else if (verb == u"record") {
            result = extra == 0 ? wave.device->record() : MciError::UnrecognizedKeyword;
        } else if (verb == u"play") {
            result = play(wave, *words);
        } else if (verb == u"stop") {
            result = extra == 0 ? wave.device->stop() : MciError::UnrecognizedKeyword;
        } else if (verb == u"status") {
            result = status(wave, *words, &answer);
        } else { // save
            // save takes exactly one more word, the file name: none is a missing parameter and
            // more is an unrecognised keyword.
            result = extra == 1   ? wave.device->save(words->at(2))
                     : extra == 0 ? MciError::MissingParameter
                                  : MciError::UnrecognizedKeyword;
        }
    }
    if (returnText)
        *returnText = result == MciError::None ? answer : QString();
    return result;
}

bool MciInterpreter::aliasInUse(const QString &alias) const
{
    // Both maps hold lower-case keys, so callers must pass an already lowered alias.
    return m_waves.contains(alias) || m_sequencers.contains(alias);
}

MciError MciInterpreter::open(const QStringList &words)
{
    const QString element = words.at(1);
    QString type;
    QString alias;
    // Options come as key–value pairs after the element: "open new type waveaudio alias take" sets
    // type and alias. A key without a value is a missing parameter, and a repeated key overwrites
    // the earlier one.
    for (qsizetype i = 2; i < words.size(); i += 2) {
        if (i + 1 >= words.size())
            return MciError::MissingParameter;
        if (is(words.at(i), QLatin1StringView("type")))
            type = words.at(i + 1).toLower();
        else if (is(words.at(i), QLatin1StringView("alias")))
            alias = words.at(i + 1).toLower();
        else
            return MciError::UnrecognizedKeyword;
    }
    if (alias.isEmpty() || type.isEmpty())
        return MciError::MissingParameter;
    // An alias "all" could never be closed alone, because "close all" clears every device.
    if (aliasInUse(alias) || is(alias, QLatin1StringView("all")))
        return MciError::DuplicateAlias;

    if (type == u"waveaudio") {
        // Only new, empty takes: recordings are opened, never files.
        if (!is(element, QLatin1StringView("new")))
            return MciError::UnsupportedFunction;
        // A missing factory is handled like a factory that returns nothing: the device is reported
        // as not ready.
        std::unique_ptr<WaveDevice> device =
            m_backends.makeWaveDevice ? m_backends.makeWaveDevice() : nullptr;
        if (!device)
            return MciError::DeviceNotReady;
        auto entry = std::make_unique<WaveEntry>();
        entry->device = std::make_unique<WaveAudioDevice>(std::move(device), m_scratchFolder);
        m_waves.emplace(alias, std::move(entry));
        return MciError::None;
    }
    if (type == u"sequencer") {
        // A NUL would cut the name short on its way to the file system.
        if (element.contains(QChar(0)) || !QFileInfo(element).isFile())
            return MciError::FileNotFound;
        std::unique_ptr<Sequencer> port =
            m_backends.makeSequencer ? m_backends.makeSequencer() : nullptr;
        if (!port)
            return MciError::DeviceNotReady;
        if (!port->open(element))
            return MciError::InvalidFile;
        auto entry = std::make_unique<SequencerDevice>();
        entry->port = std::move(port);
        // The raw pointer stays valid after the unique_ptr moves into the map, because the map
        // then owns the same heap object.
        SequencerDevice *device = entry.get();
        // The port is the connection's context, so the connection ends when the port is destroyed
        // with its entry.
        QObject::connect(device->port.get(), &Sequencer::finished, device->port.get(),
                         [device] { device->playing = false; });
        m_sequencers.emplace(alias, std::move(entry));
        return MciError::None;
    }
    // Any type other than waveaudio and sequencer ends here.
    return MciError::InvalidDeviceName;
}

MciError MciInterpreter::set(WaveEntry &wave, const QStringList &words)
{
    // Works on a copy, so a rejected command leaves the device's format as it was.
    PcmFormat format = wave.device->format();
    std::optional<qint64> alignment;
    std::optional<qint64> bytesPerSecond;
    std::optional<TimeFormat> timeFormat;
    bool formatNamed = false;
    // "set x" alone names nothing to set.
    if (words.size() < 3)
        return MciError::MissingParameter;
    for (qsizetype i = 2; i < words.size(); i += 2) {
        const QString &key = words.at(i);
        if (i + 1 >= words.size())
            return MciError::MissingParameter;
        // "time format X" spans three words, so this branch steps i once more than the loop's
        // usual pair step.
        if (is(key, QLatin1StringView("time"))) {
            if (!is(words.at(i + 1), QLatin1StringView("format")))
                return MciError::UnrecognizedKeyword;
            if (i + 2 >= words.size())
                return MciError::MissingParameter;
            const QString &value = words.at(i + 2);
            if (is(value, QLatin1StringView("ms")) || is(value, QLatin1StringView("milliseconds")))
                timeFormat = TimeFormat::Milliseconds;
            else if (is(value, QLatin1StringView("bytes")))
                timeFormat = TimeFormat::Bytes;
            else if (is(value, QLatin1StringView("samples")))
                timeFormat = TimeFormat::Samples;
            else
                return MciError::OutOfRange;
            ++i;
            continue;
        }
        // The number is parsed first, but an unknown key is reported before a bad number.
        const std::optional<qint64> number = parseNumber(words.at(i + 1));
        const bool known = is(key, QLatin1StringView("alignment"))
                           || is(key, QLatin1StringView("bitspersample"))
                           || is(key, QLatin1StringView("samplespersec"))
                           || is(key, QLatin1StringView("channels"))
                           || is(key, QLatin1StringView("bytespersec"));
        if (!known)
            return MciError::UnrecognizedKeyword;
        if (!number)
            return MciError::BadInteger;
        // The clamps below keep the int casts in range, so a huge number fails the format checks
        // instead of wrapping.
        formatNamed = true;
        if (is(key, QLatin1StringView("alignment")))
            alignment = *number;
        else if (is(key, QLatin1StringView("bytespersec")))
            bytesPerSecond = *number;
        else if (is(key, QLatin1StringView("bitspersample")))
            format.bitsPerSample = int(qMin<qint64>(*number, 1000));
        else if (is(key, QLatin1StringView("samplespersec")))
            format.sampleRateHz = int(qMin<qint64>(*number, 1000000));
        else
            format.channels = int(qMin<qint64>(*number, 1000));
    }
    if (formatNamed) {
        // Alignment and bytes per second are never set directly. When given, they must equal the
        // values the new format derives through blockAlignBytes() and bytesPerSecond(), or the
        // whole command is out of range.
        if (!format.isValid() || format.sampleRateHz < MinRateHz || format.sampleRateHz > MaxRateHz
            || (alignment && *alignment != format.blockAlignBytes())
            || (bytesPerSecond && *bytesPerSecond != format.bytesPerSecond()))
            return MciError::OutOfRange;
        // Nothing reaches the device until every check has passed. A format the device refuses
        // returns before the time format is applied, so both stay unchanged.
        if (const MciError e = wave.device->setFormat(format); e != MciError::None)
            return e;
    }
    if (timeFormat)
        wave.timeFormat = *timeFormat;
    return MciError::None;
}

MciError MciInterpreter::status(WaveEntry &wave, const QStringList &words, QString *returnText)
{
    if (words.size() < 3)
        return MciError::MissingParameter;
    // Joins the remaining words in lower case, so "position x" becomes one string that matches no
    // item below.
    const QString item = words.mid(2).join(u' ').toLower();
    const WaveAudioDevice &device = *wave.device;
    if (item == u"position")
        *returnText = QString::number(wave.toTime(device.positionBytes()));
    else if (item == u"length")
        *returnText = QString::number(wave.toTime(device.lengthBytes()));
    else if (item == u"mode")
        *returnText = modeWord(device.mode());
    else if (item == u"channels")
        *returnText = QString::number(device.format().channels);
    else if (item == u"bitspersample")
        *returnText = QString::number(device.format().bitsPerSample);
    else if (item == u"samplespersec")
        *returnText = QString::number(device.format().sampleRateHz);
    else if (item == u"bytespersec")
        *returnText = QString::number(device.format().bytesPerSecond());
    else if (item == u"alignment")
        *returnText = QString::number(device.format().blockAlignBytes());
    else if (item == u"ready")
        *returnText = QStringLiteral("true");
    else
        return MciError::UnrecognizedKeyword;
    return MciError::None;
}

MciError MciInterpreter::seek(WaveEntry &wave, const QStringList &words)
{
    // Only "seek alias to target" is accepted: fewer words is a missing parameter, more is an
    // unrecognised keyword.
    if (words.size() != 4)
        return words.size() < 4 ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
    if (!is(words.at(2), QLatin1StringView("to")))
        return MciError::UnrecognizedKeyword;
    const QString &target = words.at(3);
    if (is(target, QLatin1StringView("start")))
        return wave.device->seekBytes(0);
    // "end" seeks to the current length in bytes and ignores the time format.
    if (is(target, QLatin1StringView("end")))
        return wave.device->seekBytes(wave.device->lengthBytes());
    const std::optional<qint64> time = parseNumber(target);
    if (!time)
        return MciError::BadInteger;
    const std::optional<qint64> bytes = wave.toBytes(*time);
    // Only a time whose byte value overflows is rejected here; any other position is left for
    // seekBytes to judge.
    return bytes ? wave.device->seekBytes(*bytes) : MciError::OutOfRange;
}

MciError MciInterpreter::play(WaveEntry &wave, const QStringList &words)
{
    // Without "from", playback starts at the current position.
    qint64 fromBytes = wave.device->positionBytes();
    if (words.size() > 2) {
        if (!is(words.at(2), QLatin1StringView("from")))
            return MciError::UnrecognizedKeyword;
        if (words.size() != 4)
            return words.size() < 4 ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
        const std::optional<qint64> time = parseNumber(words.at(3));
        if (!time)
            return MciError::BadInteger;
        const std::optional<qint64> bytes = wave.toBytes(*time);
        if (!bytes)
            return MciError::OutOfRange;
        fromBytes = *bytes;
    }
    return wave.device->play(fromBytes);
}

MciError MciInterpreter::sequencerCommand(SequencerDevice &sequencer, const QString &verb,
                                          const QStringList &words, QString *returnText)
{
    if (verb == u"status") {
        // A sequencer answers only "status alias mode"; the flag is cleared by its finished signal
        // or by stop.
        if (words.size() == 3 && is(words.at(2), QLatin1StringView("mode"))) {
            *returnText = sequencer.playing ? QStringLiteral("playing") : QStringLiteral("stopped");
            return MciError::None;
        }
        return words.size() < 3 ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
    }
    // play, stop and close take no further words.
    if (words.size() != 2)
        return MciError::UnrecognizedKeyword;
    if (verb == u"play") {
        if (!sequencer.port->play())
            return MciError::DeviceNotReady;
        sequencer.playing = true;
        return MciError::None;
    }
    if (verb == u"stop") {
        sequencer.port->stop();
        sequencer.playing = false;
        return MciError::None;
    }
    if (verb == u"close") {
        // The entry does not store its alias, so the key is rebuilt from the words. Erasing
        // destroys the entry, so sequencer is not used after this.
        const QString alias = words.at(1).toLower();
        sequencer.port->close();
        m_sequencers.erase(alias);
        return MciError::None;
    }
    // set, seek, record and save given with only the alias end here and are refused.
    return MciError::UnsupportedFunction;
}

} // namespace lirra
