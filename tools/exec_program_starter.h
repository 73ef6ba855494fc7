#pragma once
// The program starter of the command line: execv, so the started program takes over this
// process (its id, its standard streams, the desktop's start-up notification).

#include "core/common/program_starter.h"

namespace lirra::tool {

class ExecProgramStarter : public ProgramStarter {
public:
    void replaceProcess(const QString &program, const QStringList &arguments, QString *error) override;
};

} // namespace lirra::tool
