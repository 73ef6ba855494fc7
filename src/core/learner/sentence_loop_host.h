#pragma once
// What the sentence loop asks of its owner around each play: the study plan's counting and the
// caption, which depend on the course and the plan the loop does not hold.

namespace lirra {

class SentenceLoopHost {
public:
    virtual ~SentenceLoopHost() = default;
    // A play begins: the full-text selection of the sentence.
    virtual void beginPlay() = 0;
    // The caption. Returns false when the task is over and the host has chosen the next task; the
    // play then ends here, with no display change and no sound.
    virtual bool showCaption() = 0;
    // A play was heard to its end and the learned counts went up: the one place where the host
    // counts a play (the plan's progress) and shows the new count.
    virtual void playCounted() = 0;
    // A play failed: its sound could not start, or it ended long before it could have been heard
    // (a missing, empty or damaged sound file). The loop is idle and nothing was counted.
    virtual void playFailed() = 0;
    // The loop moved the selection to another sentence row (the next one after a round).
    virtual void sentenceAdvanced(int row) = 0;
};

} // namespace lirra
