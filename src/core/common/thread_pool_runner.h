#pragma once
// BackgroundRunner on a private thread pool. Destroying it waits for running work; a done call
// that has not run yet by then is dropped.

#include "core/common/background_runner.h"

#include <QObject>
#include <QThreadPool>

namespace lirra {

class ThreadPoolRunner : public QObject, public BackgroundRunner {
    Q_OBJECT
public:
    explicit ThreadPoolRunner(QObject *parent = nullptr);
    ~ThreadPoolRunner() override;

    // Call from the thread this object lives in.
    void run(std::function<void()> work, std::function<void()> done) override;

private:
    QThreadPool m_pool;
};

} // namespace lirra
