#pragma once
// What a review of chosen sentences (the hard-sentence review) is asked by the learner session
// while it runs, instead of the study plan and its caption.

#include <QString>

namespace lirra {

class ReviewHost {
public:
    virtual ~ReviewHost() = default;
    // A play of the given row of the loop's rows begins.
    virtual void reviewPlayStarted(int row) = 0;
    // The loop ended the round of the row that played last and moved to nextRow. The host may
    // open the next lesson of the review here (the loop then pauses and plays its first row).
    virtual void reviewRoundEnded(int nextRow) = 0;
    // The window caption's text after the program's name, e.g. "难句复习：第 2/5 句".
    virtual QString reviewCaption() const = 0;
    // The learner left the review for another view; the session has opened the lesson again
    // that was open before the review.
    virtual void reviewEnded() = 0;
};

} // namespace lirra
