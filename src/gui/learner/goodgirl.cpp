/*
 * Sets up the learner main window with its object name and fixed title.
 */
#include "gui/learner/goodgirl.h"

namespace lirra {

goodgirl::goodgirl(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("goodgirl"));
    setWindowTitle(QStringLiteral("Lirra之音 V3.1"));
}

} // namespace lirra
