// The window tests need a full application object (widgets), one for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class UiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    static inline char name_[] = "test_ui";
    static inline char* argv_[] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const uiEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
