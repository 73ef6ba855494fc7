#pragma once
// The learner window's current view: what playSentence shows and counts.

namespace lirra {

enum class LearnerView { Lists, Browse, Dictation, FullText, Exercise };

} // namespace lirra
