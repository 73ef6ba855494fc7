#pragma once
// The learner window.

#include <QMainWindow>

namespace lirra {

class goodgirl : public QMainWindow {
    Q_OBJECT
public:
    explicit goodgirl(QWidget *parent = nullptr);
};

} // namespace lirra
