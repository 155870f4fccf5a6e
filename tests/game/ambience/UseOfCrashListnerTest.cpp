// The crash listener's hookup: it outlives scene loads, installs the handlers at 1 s and 3 s,
// and a second hookup doubles nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/CrashListener.h"
#include "game/ambience/UseOfCrashListner.h"

namespace {

namespace fs = std::filesystem;
using engine::CrashListener;

constexpr float kFrame = 0.1f;

class HookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handlers this installs are real: a crash of this test program is reported here.
    dir = fs::temp_directory_path() / ("ringside_hookup_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    CrashListener::instance().setFolder(dir.string());
    world.log().setStderr(false);
    world.scenes().add(0, "consent", [](engine::World& w) {
      w.create("CrashHookup").addComponent<game::UseOfCrashListner>();
    });
    world.scenes().add(1, "mainMenue", [](engine::World& w) { w.create("Menu"); });
    world.scenes().load(0);
    world.tick(kFrame);  // the hookup is created at 0.1 s
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs frames until game time reaches seconds, loading scenes at the times given; returns the
  // game times at which the handlers were installed.
  std::vector<double> runUntil(double seconds, std::vector<std::pair<double, int>> loads = {}) {
    std::vector<double> installs;
    while (world.time().scaledTime + 1e-6 < seconds) {
      if (!loads.empty() && world.time().scaledTime + 1e-6 >= loads.front().first) {
        world.scenes().load(loads.front().second);
        loads.erase(loads.begin());
      }
      const int before = CrashListener::instance().handlerRequests();
      world.tick(kFrame);
      for (int i = before; i < CrashListener::instance().handlerRequests(); ++i) installs.push_back(world.time().scaledTime);
    }
    return installs;
  }
  void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << i;
  }

  fs::path dir;
  engine::World world;
};

TEST_F(HookupTest, HandlersComeOneAndThreeSecondsAfterCreationThroughSceneLoads) {
  // Loads within the first second and between the first and the third.
  expectTimes(runUntil(6.0, {{0.5, 1}, {2.0, 1}}), {1.1, 3.1});
  EXPECT_TRUE(CrashListener::instance().handlerInstalled());
  EXPECT_EQ(world.findObjectsOfType<game::UseOfCrashListner>(true).size(), 1u);
}

TEST_F(HookupTest, ASecondHookupStartsAgainWithoutDoublingReports) {
  const std::vector<double> installs = runUntil(6.0, {{0.5, 1}, {1.5, 0}});
  EXPECT_EQ(world.findObjectsOfType<game::UseOfCrashListner>(true).size(), 2u) << "the first stays";
  expectTimes(installs, {1.1, 2.6, 3.1, 4.6});
  world.log().error("one error");
  std::ifstream in(CrashListener::instance().nonFatalPath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  EXPECT_EQ(s.find("non-fatal error in scene \"consent\", frame 60\none error\n"), 0u) << s;
  EXPECT_EQ(s.find("non-fatal error", 1), std::string::npos) << "one entry\n" << s;
}

}  // namespace
