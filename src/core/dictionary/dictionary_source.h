#pragma once
// The port to the dictionary that point translation reads: an outside word list turned into the
// 26 letter sections of DictionarySections.

#include <QString>

namespace lirra {

class DictionarySource {
public:
    virtual ~DictionarySource() = default;

    // True when a dictionary is there to load; quick (no dictionary is read). Point translation
    // cannot be switched on without one.
    virtual bool isInstalled() const = 0;

    // The section of initial letter 0 ("a") to 25 ("z"): CR LF, then one line per entry (headword,
    // three spaces, translation) each ending with CR LF; just CR LF when the letter has no entry.
    // The first call may read every dictionary and take long; it may run on any one thread at a
    // time, not necessarily the user-interface thread.
    virtual QString section(int letter) = 0;
};

} // namespace lirra
