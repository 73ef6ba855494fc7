#pragma once
// What the sentence loop asks of its owner around each play: the study plan's counting and the
// caption, which depend on the course and the plan the loop does not hold.

namespace lirra {

class SentenceLoopHost {
public:
    virtual ~SentenceLoopHost() = default;
    // Before the play is counted in the learned counts: the plan's count of this play and the
    // full-text selection of the sentence.
    virtual void beginPlay() = 0;
    // After the learned counts: the caption. Returns false when the task is over and the host has
    // chosen the next task; the play then ends here, with no display change and no sound.
    virtual bool showCaption() = 0;
    // The loop moved the selection to another sentence row (the next one after a round).
    virtual void sentenceAdvanced(int row) = 0;
};

} // namespace lirra
