#pragma once
// Input boxes answered from a queue (an empty answer: cancelled); every question is kept.

#include "core/recorder/input_box_port.h"

#include <QList>
#include <QStringList>

namespace lirra::test {

class FakeInputBox : public InputBoxPort {
public:
    struct Question {
        QString prompt;
        QString title;
        QString proposal;
    };
    QString ask(const QString &prompt, const QString &title, const QString &proposal) override
    {
        questions.append({prompt, title, proposal});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QList<Question> questions;
};

} // namespace lirra::test
