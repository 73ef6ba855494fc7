/*
 * Drives one wave-audio device under the alias "capture", and one optional sequencer under "midi",
 * by sending fixed command strings through the port. Each operation sends its commands in order
 * and keeps going after a failure, because send only reports failures. The capture format comes
 * from the rate, channel and bit fields, and the texts come from status queries. Several queries
 * switch the device's time format, so any method that reads a position sets milliseconds again
 * first.
 */
#include "core/recorder/mod_wave.h"

#include "core/common/atomic_file.h"
#include "core/recorder/mci_tokens.h"

#include <cmath>

namespace lirra {

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

modWave::modWave(CommandStringPort &commands, MessageSink &messages)
    : m_commands(commands), m_messages(messages)
{
}

bool modWave::send(const QString &command, std::initializer_list<QString> failureMessages,
                   QString *returnText)
{
    QString answer;
    // A result of 0 means success. The answer is copied to returnText even when the command fails.
    const quint32 result = m_commands.mciSendString(command, &answer);
    if (returnText)
        *returnText = answer;
    if (result == 0)
        return true;
    for (const QString &message : failureMessages)
        m_messages.showMessage(message);
    return false;
}

int modWave::blockAlignBytes() const
{
    // Rounds half away from zero. 2 channels × 16 bits / 8 = 4 bytes; 1 × 12 / 8 = 1.5, which
    // rounds to 2.
    return int(std::lround(double(m_captureChannels) * m_captureBits / 8.0));
}

void modWave::openCapture()
{
    // Closing every device first also ends a sequencer left playing from an earlier take. A failed
    // close still goes on to open the new device.
    send(QStringLiteral("close all"), {QStringLiteral("关闭所有MCI操作失败！")});
    send(QStringLiteral("open new type waveaudio alias capture"),
         {QStringLiteral("打开新声音文件失败！")});
}

void modWave::applyCaptureFormat()
{
    // Rewinds before the format is set. bytespersec is align × rate, e.g. 2 × 11025 = 22050,
    // widened to 64 bits before multiplying.
    send(QStringLiteral("seek capture to start"), {QStringLiteral("Starting recording failed!")});
    const int align = blockAlignBytes();
    send(QStringLiteral("set capture alignment %1 bitspersample %2 samplespersec %3 channels %4 "
                        "bytespersec %5")
             .arg(align)
             .arg(m_captureBits)
             .arg(m_captureRate)
             .arg(m_captureChannels)
             .arg(qint64(align) * m_captureRate),
         {QStringLiteral("录音设置不支持，请重新设置！")});
}

void modWave::startCapture()
{
    // The MIDI file starts playing before recording begins, and the notice about it is shown only
    // in manual mode. The path is quoted, so spaces in it survive splitting.
    if (!m_midiFile.isEmpty()) {
        if (m_manualRecording)
            m_messages.showMessage(QStringLiteral("Midi 文件 ") + m_midiFile
                                       + QStringLiteral(" 将被记录！"),
                                   {}, MessageIcon::Information);
        send(QStringLiteral("open ") + quoteMciWord(m_midiFile)
                 + QStringLiteral(" type sequencer alias midi"),
             {QStringLiteral("打开 MIDI 文件失败！")});
        send(QStringLiteral("play midi"), {QStringLiteral("播放 MIDI 文件失败！")});
    }
    send(QStringLiteral("record capture"), {QStringLiteral("录音机不可用，请重新启动您的计算机...")});
}

void modWave::stopCapture()
{
    send(QStringLiteral("stop capture"), {QStringLiteral("停止录音失败！")});
    if (!m_midiFile.isEmpty())
        send(QStringLiteral("stop midi"), {QStringLiteral("停止播放 MIDI 文件失败！")});
}

void modWave::playCaptureFrom(qint64 positionMs)
{
    // The position passed to play is in milliseconds, so the time format is set first;
    // captureStatistics may have left it in bytes.
    send(QStringLiteral("set capture time format ms"), {QStringLiteral("设置10秒间隔失败！")});
    send(QStringLiteral("play capture from ") + QString::number(positionMs),
         {QStringLiteral("从当前位置播放失败！"), QStringLiteral("从当前位置播放失败！....")});
}

qint64 modWave::capturePosition()
{
    send(QStringLiteral("set capture time format ms"), {QStringLiteral("设置10秒间隔失败！")});
    QString answer;
    if (!send(QStringLiteral("status capture position"),
              {QStringLiteral("查找声音位置失败！"), QStringLiteral("位置错误！")}, &answer))
        return 0;
    // An answer that is not a number parses as 0, the same value returned when the status command
    // fails.
    return answer.trimmed().toLongLong();
}

QString modWave::captureMode()
{
    QString answer;
    send(QStringLiteral("status capture mode"), {QStringLiteral("返回当前状态失败...")}, &answer);
    // The prefix is added to whatever answer the command left, also when the command failed.
    m_modeText = m_captionPrefix + answer;
    return m_modeText;
}

QString modWave::signedNumber(double value)
{
    // Non-negative values get a leading space so they line up with negative ones. Up to 15
    // significant digits are kept: 2.5 gives " 2.5" and -3 gives "-3".
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" "))
           + QString::number(std::fabs(value), 'g', 15);
}

QString modWave::captureStatistics()
{
    QString answer;
    send(QStringLiteral("set capture time format ms"),
         {QStringLiteral("Setting time format in milliseconds failed!")});
    send(QStringLiteral("status capture length"),
         {QStringLiteral("Finding length recording in milliseconds failed!")}, &answer);
    // Example: a length answer of 2500 ms gives " 2.5 s".
    const double seconds = double(answer.trimmed().toLongLong()) / 1000.0;
    m_statusText = QStringLiteral("Length recording ") + signedNumber(seconds) + QStringLiteral(" s");

    // Leaves the device in byte format; the position readers switch back to milliseconds
    // themselves.
    send(QStringLiteral("set capture time format bytes"),
         {QStringLiteral("Setting time format in bytes failed!")});
    send(QStringLiteral("status capture length"),
         {QStringLiteral("Finding length recording in bytes failed!")}, &answer);
    m_statusText += QStringLiteral(" (") + signedNumber(double(answer.trimmed().toLongLong()))
                    + QStringLiteral(" bytes)") + CrLf;

    send(QStringLiteral("status capture channels"),
         {QStringLiteral("Finding number of channels failed!")}, &answer);
    const qint64 channels = answer.trimmed().toLongLong();
    // Any channel count other than 1 or 2 adds no channel text.
    if (channels == 1)
        m_statusText += QStringLiteral("Mono - ");
    else if (channels == 2)
        m_statusText += QStringLiteral("Stereo - ");

    send(QStringLiteral("status capture bitspersample"), {QStringLiteral("Finding resolution failed!")},
         &answer);
    m_statusText += signedNumber(double(answer.trimmed().toLongLong())) + QStringLiteral(" bits - ");

    send(QStringLiteral("status capture samplespersec"),
         {QStringLiteral("Finding sample rate failed!")}, &answer);
    m_statusText += signedNumber(double(answer.trimmed().toLongLong()))
                    + QStringLiteral(" samples per second ") + CrLf + CrLf;
    return m_statusText;
}

bool modWave::saveCapture(const QString &fileName)
{
    const QString failure = QStringLiteral("保存文件失败，文件名：") + fileName;
    // The proposed name of a take recorded with a MIDI file can be that file: never replace it.
    if (fileName.isEmpty() || (!m_midiFile.isEmpty() && isSameFile(fileName, m_midiFile))) {
        m_messages.showMessage(failure);
        return false;
    }
    return send(QStringLiteral("save capture ") + quoteMciWord(fileName), {failure});
}

void modWave::closeCapture()
{
    send(QStringLiteral("close capture"), {QStringLiteral("关闭 MCI 失败！")});
}

} // namespace lirra
