#pragma once
// The own-voice template: a canonical PCM WAV of 176 444 bytes (1 channel, 44 100 Hz, 16 bits,
// 176 400 data bytes: 2.0 s of silence). It is written before each own recording; the recorder
// takes its format from it.

#include <QByteArray>

namespace lirra {

constexpr qsizetype OwnVoiceTemplateBytes = 176444;

QByteArray ownVoiceTemplate();

} // namespace lirra
