#pragma once
// An application object for tests whose sockets, timers and processes want Qt's event loop.
// None is made while another exists, so a program that has one keeps it.
#include <QCoreApplication>
#include <memory>

namespace aerotrace::testsupport {

class ScopedCoreApplication {
  public:
    ScopedCoreApplication() {
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argvStore_);
    }

  private:
    static inline char name_[] = "aerotrace-test";
    static inline char* argvStore_[] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace aerotrace::testsupport
