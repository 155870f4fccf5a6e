// Addresses the game hands to the browser: which pass, and how they reach xdg-open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetPaths.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/SystemUrlOpener.h"
#include "engine/platform/UrlPolicy.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a small directory on disk holding one page the policy allows and one it does
// not, plus a script that can take the place of the program that opens addresses.
class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, which works because TearDown removes it before the next SetUp.
    dir = fs::temp_directory_path() / ("ringside_url_" + std::to_string(::getpid()));
    fs::create_directories(dir / "privacy");
    page = dir / "privacy" / "index.html";
    std::ofstream(page) << "<p>page</p>\n";
    std::ofstream(dir / "other.html") << "<p>other</p>\n";
    // other.html exists but is never allowed, so its refusal cannot be put down to a missing file.
    policy.allowFile(page.string());
  }
  void TearDown() override { fs::remove_all(dir); }
  // An xdg-open stand-in that writes its arguments, one a line, to args.txt.
  fs::path fakeXdgOpen() {
    fs::path script = dir / "xdg-open";
    // The quoted "$@" keeps each argument whole, so an address split in two would show up as two
    // lines. The redirection creates args.txt as soon as the script runs, so the file's absence
    // means it never started. The temporary stream closes at the end of the statement, before
    // anything executes the script.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args.txt").string()
                          << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // Returns an empty string if args.txt does not exist.
  std::string readArgs() {
    std::ifstream in(dir / "args.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir, page;
  engine::UrlPolicy policy;
};

TEST_F(UrlOpenerTest, AcceptsWebAddressesAndTheNamedPageOnly) {
  const std::string pageUrl = engine::UrlPolicy::fileUrl(page.string());
  struct Case {
    std::string url;
    const char* refusal;  // nullptr: accepted
  };
  const Case cases[] = {
      {"https://example.test/privacy", nullptr},
      {"http://example.test", nullptr},
      {"https://example.test/a?b=1&c=$(x);y#z", nullptr},
      {pageUrl, nullptr},
      {"file://" + (dir / "privacy" / ".." / "privacy" / "index.html").string(), nullptr},
      {"https://" + std::string(engine::UrlPolicy::kMaxLength - 8, 'a'), nullptr},
      {"https://" + std::string(engine::UrlPolicy::kMaxLength - 7, 'a'), "more than the 2048"},
      {"file://" + (dir / "other.html").string(), "not one of the game's own pages"},
      {"file://" + (dir / "privacy" / ".." / "other.html").string(), "not one of the game's own pages"},
      {"file:///etc/passwd", "not one of the game's own pages"},
      {"file://privacy/index.html", "absolute path"},
      {pageUrl + "%0a", "control character"},
      {pageUrl + "%zz", "broken %XX"},
      {"https://example.test/a b", "space"},
      {"https://example.test/\x01", "control character"},
      {"https://example.test/\x7f", "control character"},
      {std::string("https://example.test/\0x", 22), "control character"},
      {"https://example.test/\n-h", "control character"},
      {"https://", "no host"},
      {"http:///etc", "no host"},
      {"HTTPS://example.test", "only http://"},
      {"javascript:alert(1)", "only http://"},
      {"ftp://example.test", "only http://"},
      {"-h", "only http://"},
      {"", "only http://"},
  };
  for (const Case& c : cases) {
    std::string error;
    // A fresh recorder for each case, so opened() can hold nothing from an earlier one.
    engine::RecordingUrlOpener recorder(policy);
    const bool opened = recorder.open(c.url, &error);
    if (!c.refusal) {
      EXPECT_TRUE(opened) << c.url << ": " << error;
      // The address is recorded as given: the page spelled with ".." is accepted but not
      // rewritten.
      EXPECT_EQ(recorder.opened(), std::vector<std::string>{c.url});
    } else {
      EXPECT_FALSE(opened) << c.url;
      // Matching the reason catches an address that is refused, but by the wrong rule.
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.url << ": " << error;
      EXPECT_TRUE(recorder.opened().empty());
    }
  }
}

TEST_F(UrlOpenerTest, ARefusalShowsTheAddressWithoutItsControlBytesAndAMissingPageIsNamed) {
  std::string error;
  EXPECT_FALSE(policy.check("https://example.test/\x1b[2J", &error));
  // The doubled backslash expects the four visible characters \x1b in the message, while the next
  // check rules out the raw escape byte.
  EXPECT_NE(error.find("https://example.test/\\x1b[2J"), std::string::npos) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
  // The page stays on the allowed list, so this refusal comes from looking at the disk during the
  // check.
  fs::remove(page);
  EXPECT_FALSE(policy.check(engine::UrlPolicy::fileUrl(page.string()), &error));
  EXPECT_NE(error.find(page.string() + " is missing"), std::string::npos) << error;
}

TEST(UrlPolicyTest, TheShippedPrivacyPageMayBeOpened) {
  engine::UrlPolicy shipped;
  const std::string page = engine::assetsDir() + "/privacy/index.html";
  shipped.allowFile(page);
  std::string error;
  EXPECT_TRUE(shipped.check(engine::UrlPolicy::fileUrl(page), &error)) << error;
}

TEST_F(UrlOpenerTest, AddressArrivesAsOneUntouchedArgument) {
  engine::SystemUrlOpener opener(policy, fakeXdgOpen().string());
  // A shell evaluating this would run touch and create the file "pwned". ${IFS} stands in for the
  // space, which the policy would refuse.
  const std::string url = "https://example.test/privacy?a=1&b=$(touch${IFS}" + (dir / "pwned").string() + ");x'\"`";
  std::string error;
  ASSERT_TRUE(opener.open(url, &error)) << error;
  // The arguments may be read only after the started program has ended; before that args.txt could
  // be absent or half written.
  opener.waitForStarted();
  EXPECT_EQ(readArgs(), url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  const std::string pageUrl = engine::UrlPolicy::fileUrl(page.string());
  ASSERT_TRUE(opener.open(pageUrl, &error)) << error;
  opener.waitForStarted();
  // The script's ">" truncates args.txt, so only the second run's argument is left.
  EXPECT_EQ(readArgs(), pageUrl + "\n");
}

TEST_F(UrlOpenerTest, RefusedAddressStartsNothingAndAMissingProgramIsNamed) {
  engine::SystemUrlOpener opener(policy, fakeXdgOpen().string());
  std::string error;
  EXPECT_FALSE(opener.open("file:///etc/passwd", &error));
  // Without this wait, a script started by mistake might not have written args.txt yet and the
  // next check would pass anyway.
  opener.waitForStarted();
  EXPECT_FALSE(fs::exists(dir / "args.txt"));
  engine::SystemUrlOpener missing(policy, (dir / "no-such-program").string());
  // The address itself is acceptable, so the failure can only come from starting the program.
  EXPECT_FALSE(missing.open("https://example.test/", &error));
  EXPECT_NE(error.find("could not start " + (dir / "no-such-program").string()), std::string::npos) << error;
}

}  // namespace
