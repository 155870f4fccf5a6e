// The fight as the program draws it in its window, against a frame kept from an earlier build:
// the renderer may get faster, but the full quality's picture stays what it was.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

extern char** environ;

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, three bytes a pixel
  const uint8_t* at(int x, int y) const { return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]; }
};

Image load(const std::string& path) {
  Image im;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &im.width, &im.height, &channels, 3),
                                                 stbi_image_free);
  if (data) im.rgb.assign(data.get(), data.get() + std::size_t(im.width) * std::size_t(im.height) * 3);
  return im;
}

// Frame 1500 (25 s of fixed steps) of the watched fight with seed 3 at 640x360, drawn by the
// program itself; quality "" leaves the option out.
Image shoot(const std::string& png, const std::string& quality) {
  std::vector<std::string> args = {RINGSIDE_PROGRAM, "--watch",  "--seed",       "3",  "--fixed-step",
                                   "--frames",       "1500",     "--size",       "640x360", "--screenshot", png};
  if (!quality.empty()) args.insert(args.end(), {"--quality", quality});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Under the leak checker the GL driver's own allocations, kept to the end of the process,
  // would fail the run: the picture is what this test is about.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program did not write " << png;
  return load(png);
}

struct Difference {
  int largest = 0;       // the largest difference of one channel, 0..255
  double share = 0.0;    // of the pixels, those where some channel differs by more than 2
};

Difference compare(const Image& a, const Image& b) {
  Difference d;
  std::size_t differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])));
      d.largest = std::max(d.largest, most);
      differing += most > 2;
    }
  d.share = double(differing) / double(std::size_t(a.width) * std::size_t(a.height));
  return d;
}

TEST(FightFrameTest, FullQualityKeepsTheKeptPicture) {
  const Image kept = load(RINGSIDE_TEST_DATA "/fight_seed3_frame1500.png");
  ASSERT_EQ(kept.width, 640) << "the kept frame is missing or not the size it was taken at";
  const Image now = shoot("fight_frame_full.png", "full");
  ASSERT_EQ(now.width, kept.width);
  ASSERT_EQ(now.height, kept.height);
  // Rounding in the lighting may move a channel by a step or two here and there; the tolerance
  // leaves room for that and for a few edge pixels (1 in 1000), not for a changed look.
  const Difference d = compare(now, kept);
  EXPECT_LE(d.largest, 8) << "some pixel changed by " << d.largest << " of 255";
  EXPECT_LE(d.share, 0.001) << d.share * 100.0 << " % of the pixels changed by more than 2 of 255";
}

// The low quality has a picture of its own (fight_frame_low.png, beside the test, for a person
// to look at): the same scene at a coarser grain, so over blocks of 40 pixels it stays close to
// the full one, which a missing scene, a stretched or shifted upscale or a lost HUD would not.
TEST(FightFrameTest, LowQualityShowsTheSameSceneCoarser) {
  const Image full = shoot("fight_frame_full_beside_low.png", "full");
  const Image low = shoot("fight_frame_low.png", "low");
  ASSERT_EQ(low.width, full.width);
  ASSERT_EQ(low.height, full.height);
  constexpr int kBlock = 40;
  int far = 0, blocks = 0;
  for (int by = 0; by + kBlock <= full.height; by += kBlock)
    for (int bx = 0; bx + kBlock <= full.width; bx += kBlock) {
      double sum[2] = {0.0, 0.0};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x)
          for (int c = 0; c < 3; ++c) {
            sum[0] += full.at(x, y)[c];
            sum[1] += low.at(x, y)[c];
          }
      const double n = double(kBlock * kBlock * 3);
      far += std::abs(sum[0] - sum[1]) / n > 10.0;
      ++blocks;
    }
  // The full frame shifted by 10 pixels fails this with 15 blocks; the low one differs in 4.
  EXPECT_LE(far, blocks / 20) << far << " of " << blocks << " blocks differ in brightness by more than 10 of 255";
}

// Auto times a watched fight before the game starts and then draws at the level it chose: the
// picture is exactly one of the two, whichever this machine was fast enough for.
TEST(FightFrameTest, AutoQualityDrawsAtOneOfTheLevels) {
  const Image chosen = shoot("fight_frame_auto.png", "auto");
  ASSERT_EQ(chosen.width, 640);
  const Image full = shoot("fight_frame_full.png", "full");
  const Image low = shoot("fight_frame_low.png", "low");
  EXPECT_TRUE(chosen.rgb == full.rgb || chosen.rgb == low.rgb) << "the auto frame is neither the full nor the low one";
}

}  // namespace
