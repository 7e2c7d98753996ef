#pragma once
// SIGINT and SIGTERM end the program in order: the handler only writes one byte into a pipe,
// and the event loop, woken by the pipe, runs the given action on the main thread.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace aerotrace {

class SignalPipe : public QObject {
  public:
    // Installs the handlers; action runs once for the first signal that arrives.
    explicit SignalPipe(std::function<void()> action);
    ~SignalPipe() override;
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool installed() const { return notifier_ != nullptr; }

  private:
    void readable();

    std::function<void()> action_;
    QSocketNotifier* notifier_ = nullptr;
    bool fired_ = false;
};

}  // namespace aerotrace
