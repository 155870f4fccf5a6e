// A director missing a required link stops at its start and says which link and who makes it.
#include <functional>
#include <string>

#include "engine/core/MissingLink.h"
#include "game/match/FKManage.h"
#include "tests/game/match/MatchFixture.h"

namespace match_test {
namespace {

class LinksTest : public MatchFixture {};

// The link is cut in configure, after the fixture has read the scene's links and set its defaults,
// and before the director starts and checks them.
TEST_F(LinksTest, AMissingRequiredLinkStopsTheStartNamingIt) {
  struct Case {
    std::function<void(game::FKManage&)> cut;
    const char* message;
  } cases[] = {
      {[](game::FKManage& f) { f.Timer = nullptr; },
       "FKManage on \"GameSettings\" needs Timer; set it in the fight scene's builder"},
      {[](game::FKManage& f) { f.CameraScript = nullptr; },
       "FKManage on \"GameSettings\" needs CameraScript; set it in the fight scene's builder"},
      {[](game::FKManage& f) { f.MobileControlOBJ = nullptr; },
       "FKManage on \"GameSettings\" needs MobileControlOBJ; set it in the fight scene's builder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    configure = [&c](MatchFixture& m) { c.cut(*m.fk); };
    // Each case needs a newly built director. The load is carried out by the next frame, so
    // configure must be set first, and the error comes out of run.
    world.scenes().load("GamePlay");
    try {
      run(2);
      // This records the failure without leaving the loop, so the remaining links are still tried.
      ADD_FAILURE() << "the director started without its link";
    } catch (const engine::MissingLinkError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace match_test
