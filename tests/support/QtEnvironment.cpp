// Sockets, timers and processes want an application object with an event loop: one for the
// whole test program. Linked into the test programs that need it (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    static inline char name_[] = "aerotrace-test";
    static inline char* argvStore_[] = {name_, nullptr};
    int argc_ = 1;
    char** argv_ = argvStore_;
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
