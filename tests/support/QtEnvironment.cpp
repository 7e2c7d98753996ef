// Sockets, timers and processes want an application object with an event loop: one for the
// whole test program. Linked into the test programs that need it (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/ScopedCoreApplication.h"

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        app_ = std::make_unique<aerotrace::testsupport::ScopedCoreApplication>();
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<aerotrace::testsupport::ScopedCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
