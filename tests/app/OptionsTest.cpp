/*
 * Checks how command line arguments become an Options value, and how a bad line is refused.
 * Refusals arrive as std::invalid_argument, and the tests look for a telling piece of the message
 * rather than its full wording. The accepted and refused tables meet at the limits, so a changed
 * range has to be changed in both. The last test reads the manual page from the path in
 * RINGSIDE_MAN_PAGE and compares its options with those in the usage text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// The list starts with the first option; the program's own name is not part of it.
Options parse(std::vector<std::string_view> args) { return Options::parse(args); }

TEST(OptionsTest, ReadsEveryOptionInBothSpellings) {
  EXPECT_FALSE(parse({}).watch);
  EXPECT_EQ(parse({}).fights, 1);
  // A seed not given stays unset instead of becoming 0, because 0 is a seed the user may ask for,
  // as a case below does.
  EXPECT_FALSE(parse({}).seed.has_value());

  const Options o = parse({"--headless", "--watch", "--seed", "42", "--fights", "20"});
  EXPECT_TRUE(o.headless && o.watch && !o.help);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fights, 20);

  // The rows reach both ends of what is allowed: seeds from 0 to the largest 64-bit number, fights
  // from 1 to 100000. An option left out of a row keeps its default, so the last row still expects
  // one fight.
  struct Case {
    std::vector<std::string_view> args;
    uint64_t seed;
    int fights;
  } cases[] = {
      {{"--seed=7", "--fights=3"}, 7, 3},
      {{"--seed", "0", "--fights", "1"}, 0, 1},
      {{"--seed", "18446744073709551615", "--fights", "100000"}, UINT64_MAX, 100000},
      {{"--seed", "5", "--seed", "6"}, 6, 1},  // the last one counts
  };
  for (const Case& c : cases) {
    const Options p = parse(c.args);
    EXPECT_EQ(p.seed, c.seed);
    EXPECT_EQ(p.fights, c.fights);
  }
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_FALSE(parse({}).fixedStep);
  EXPECT_TRUE(parse({"--fixed-step"}).fixedStep);
  EXPECT_EQ(parse({"--headless", "--monkey=1000000000"}).gameOptions(1).monkeyEvents, 1000000000);
  EXPECT_EQ(parse({}).gameOptions(1).monkeyEvents, 0);
  EXPECT_EQ(parse({}).quality, "");
  for (const char* level : {"full", "low", "auto"}) EXPECT_EQ(parse({"--quality", level}).quality, level);
}

TEST(OptionsTest, RefusesWhatItCannotUseAndSaysWhy) {
  struct Case {
    std::vector<std::string_view> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"watch"}, "unknown option \"watch\""},
      {{"-w"}, "unknown option"},
      {{"--seed"}, "--seed needs a value"},
      {{"--fights"}, "--fights needs a value"},
      {{"--seed", "abc"}, "whole number"},
      {{"--seed", "1.5"}, "whole number"},
      {{"--seed", "-1"}, "whole number"},
      {{"--seed", "+1"}, "whole number"},
      {{"--seed="}, "whole number"},
      {{"--seed", "18446744073709551616"}, "out of range"},
      {{"--fights", "0"}, "out of range"},
      {{"--fights", "100001"}, "out of range"},
      {{"--fights", "3x"}, "whole number"},
      {{"--help=yes"}, "takes no value"},
      {{"--record="}, "--record needs a file name"},
      {{"--replay", "a", "--seed", "3"}, "--replay plays the run its file describes"},
      {{"--replay", "a", "--watch"}, "--replay plays the run its file describes"},
      {{"--replay", "a", "--record", "b"}, "--replay plays the run its file describes"},
      {{"--replay", "a", "--headless", "--monkey", "5"}, "--replay plays the run its file describes"},
      {{"--headless", "--watch", "--fights", "2", "--record", "a"}, "--record keeps one headless watched fight"},
      {{"--monkey", "0", "--headless"}, "out of range"},
      {{"--monkey", "many", "--headless"}, "whole number"},
      {{"--monkey", "5"}, "add --headless"},
      {{"--monkey", "5", "--headless", "--autoplay"}, "a mode of its own"},
      {{"--monkey", "5", "--headless", "--scene", "1"}, "starts at the consent screen"},
      {{"--monkey", "5", "--headless", "--record", "a"}, "records nothing"},
      {{"--quality", "medium"}, "needs full, low or auto"},
      {{"--quality", "Full"}, "needs full, low or auto"},
  };
  for (const Case& c : cases) {
    std::string trace(c.args[0]);
    if (c.args.size() > 1) trace.append(" ").append(c.args[1]);
    SCOPED_TRACE(trace);
    // Reaching the line after parse means nothing was thrown, which is the failure here. An
    // exception of another type is not caught below and fails the test as well.
    try {
      (void)parse(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(OptionsTest, TheUsageListsEveryOption) {
  const std::string u = Options::usage();
  for (const char* o : {"--help", "--headless", "--watch", "--seed N", "--fights K"}) EXPECT_NE(u.find(o), std::string::npos) << o;
  EXPECT_EQ(u.back(), '\n');
}

// The manual page is written by hand; an option added to the program and not to the page (or
// the other way round) shows up here. Both list options with their argument, e.g. "--seed N".
TEST(OptionsTest, TheManualPageListsTheOptionsTheUsageDoes) {
  std::set<std::string> usage;
  std::istringstream u(Options::usage());
  for (std::string line; std::getline(u, line);) {
    std::smatch m;
    // Exactly two spaces must come before the name, so deeper indented text is passed over. The x
    // in the argument's letters lets a form such as WxH through whole.
    if (std::regex_search(line, m, std::regex("^  (--[a-z-]+(?: [A-Zx]+)?)"))) usage.insert(m[1]);
  }

  std::ifstream file(RINGSIDE_MAN_PAGE);
  ASSERT_TRUE(file) << RINGSIDE_MAN_PAGE;
  std::set<std::string> manual;
  bool inOptions = false, afterTag = false;
  for (std::string line; std::getline(file, line);) {
    // Any other section heading switches this off again, so options mentioned elsewhere on the
    // page are not counted.
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    std::smatch m;
    // An option's entry: ".TP", then ".B \-\-name" or ".BI \-\-name " ARG"".
    if (inOptions && afterTag && std::regex_search(line, m, std::regex(R"re(^\.BI? ((?:\\-)+[a-z\\-]+)(?: " ([A-Zx]+)")?)re"))) {
      // The page writes its dashes as \-, which are turned into plain ones: .BI \-\-seed " N" is
      // taken apart into \-\-seed and N and stored as "--seed N", the form the usage gives.
      std::string name = std::regex_replace(m[1].str(), std::regex(R"(\\-)"), "-");
      manual.insert(m[2].matched ? name + " " + m[2].str() : name);
    }
    // Set last in the loop, so that the next pass knows whether the line before it was the tag.
    afterTag = line == ".TP";
  }
  // Were both patterns to stop matching, two empty sets would compare equal and the test would
  // pass on nothing.
  EXPECT_FALSE(usage.empty());
  EXPECT_EQ(manual, usage);
}

}  // namespace
