/*
 * Sends request bodies to AreaManager::Answer and checks three things after each: the AfixAnswer
 * returned, the changed configuration and area base, and the log. The fixture's constructor sets
 * up four links; a test adds the echoes, offers or help file it needs, calls the fixture's Answer,
 * and picks the reply apart with Middle and After. Expected replies are mostly built with
 * FormatText from catalogue numbers. The configuration and the base belong to the fixture, so a
 * second request in the same test sees what the first one changed. IsAfixRequest is checked last,
 * with a table of altered messages.
 */
#include "robots/area_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ftn/message_attributes.h"
#include "platform/environment.h"
#include "robots/robots_test_support.h"
#include "shell/catalogue.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::Lines;

// Spelled out instead of calling RobotTearLine, so a changed program name or version there fails
// these tests until this line is changed too.
const std::string kTearLine = "--- Arbolet 2.20/" + std::string(platform::kPlatformTag);
// Unlike the other replies, this one is compared with a literal in CP866 bytes, not with a
// catalogue text.
const std::string kPassedOver(std::string_view("Пpопускаем..."_oem));

class AreaManagerTest : public testing_support::RobotNode {
 protected:
  // Each link has a different flavour, so a reply's attributes show which link was recognised.
  // 2:5020/5 has an empty password and is matched by an empty subject. Most tests send as 2:5020/2
  // and use the others as uplinks or as further downlinks.
  AreaManagerTest() {
    AddLink("2:5020/2", "secret", kCrash);
    AddLink("2:5020/3", "up", kHold);
    AddLink("2:5020/4", "other", kDirect);
    AddLink("2:5020/5", "", kNormal);
  }

  // The answer to a request from the link 2:5020/2 with its password.
  AfixAnswer Answer(const Lines& body, const std::string& orig = "2:5020/2",
                    const std::string& subject = "secret") {
    // A new manager is made for each request, so limits counted per request start afresh, while
    // config_ and base_ carry over. The source counts how often the base is asked for and returns
    // the fixture's own.
    AreaManager manager(config_, [this]() -> AreaBase& {
      ++base_asked_;
      return base_;
    });
    // The password travels in the subject. The greeting that Middle expects, "Hi, Ivan!", takes
    // only the first word of the sender's name.
    return manager.Answer(*Request("Ivan Petrov", orig, subject, body));
  }

  // The reply between the greeting and the tear line.
  static Lines Middle(const AfixAnswer& answer) {
    // The expectation does not stop the function, so the size is tested again below: with fewer
    // than two lines, size() - 2 would wrap around and index far outside the reply.
    EXPECT_GE(answer.Reply.size(), 3u);
    if (answer.Reply.size() < 3) return {};
    EXPECT_EQ(answer.Reply.front(), "Hi, Ivan!");
    EXPECT_EQ(answer.Reply[answer.Reply.size() - 2], "");
    EXPECT_EQ(answer.Reply.back(), kTearLine);
    // For the shortest reply, greeting, empty line and tear line, begin() + 1 equals end() - 2 and
    // the result is empty.
    return Lines(answer.Reply.begin() + 1, answer.Reply.end() - 2);
  }

  // The reply to each handled line: after the empty line and the quote.
  static Lines After(const AfixAnswer& answer, const std::string& line) {
    // The first quote equal to the line is taken, letter case included. A body that repeats a line
    // exactly gives the same result for both, so tests that need the second reply vary the case or
    // compare the whole of Middle.
    const Lines middle = Middle(answer);
    const auto quoted = std::find(middle.begin(), middle.end(), "> " + line);
    EXPECT_NE(quoted, middle.end()) << line;
    if (quoted == middle.end()) return {};
    // The next quoted line ends the block, so expected replies must not themselves start with ">
    // ".
    const auto next =
        std::find_if(quoted + 1, middle.end(), [](const std::string& l) { return l.rfind("> ", 0) == 0; });
    Lines after(quoted + 1, next);
    // The empty line before the next quote belongs to that quote and is dropped. After the last
    // handled line there is no next quote, so an empty line at the end is kept as part of the
    // reply, as the %Avail test expects.
    if (next != middle.end() && !after.empty() && after.back().empty()) after.pop_back();
    return after;
  }

  // Keeps the echo's own order, so comparing with a vector checks the sorting too. An unknown tag
  // fails the test as well as giving an empty list, so an echo that vanished cannot pass for one
  // without downlinks.
  std::vector<FtnAddress> Downlinks(const std::string& tag) {
    const FileEcho* echo = base_.FindEcho(tag);
    EXPECT_NE(echo, nullptr) << tag;
    return echo ? std::vector<FtnAddress>(echo->Downlinks.begin(), echo->Downlinks.end())
                : std::vector<FtnAddress>{};
  }

  // Stays 0 as long as no request has needed the echoes; it counts calls of the source, over all
  // requests of the test.
  int base_asked_ = 0;
};

TEST_F(AreaManagerTest, AnEmptyBodyGetsTheGreetingAnEmptyLineAndTheTearLine) {
  const AfixAnswer answer = Answer({});
  EXPECT_EQ(answer.Reply, (Lines{"Hi, Ivan!", "", kTearLine}));
  EXPECT_EQ(answer.ReplyAttributes, kAttributeLocal | kAttributeCrash);
  EXPECT_TRUE(answer.UplinkLines.empty());
  EXPECT_EQ(base_asked_, 0) << "nothing in the request needs the echoes";
  EXPECT_TRUE(Logged(FormatText(149, {"Ivan Petrov", "2:5020/2"}), 1));
}

TEST_F(AreaManagerTest, TheReplyCarriesTheLinksFlavourAttribute) {
  const struct {
    const char* orig;
    const char* password;
    std::uint32_t flavour;
  } rows[] = {{"2:5020/2", "secret", kAttributeCrash},
              {"2:5020/3", "up", kAttributeHold},
              {"2:5020/4", "other", kAttributeDirect},
              {"2:5020/5", "", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.orig);
    // For 2:5020/5 the flavour adds no bit, so LOC alone is expected.
    EXPECT_EQ(Answer({}, row.orig, row.password).ReplyAttributes, kAttributeLocal | row.flavour);
  }
  // No link of the fixture is Immediate, so this flavour is checked on the function directly.
  EXPECT_EQ(FlavourAttribute(kImm), kAttributeImmediate);
}

TEST_F(AreaManagerTest, AnAddressThatIsNoLinkIsToldSoAndNothingChanges) {
  AddEcho("FILES", {"2:5020/3"}, {});
  // The password is the right one for 2:5020/2, so the refusal rests on the address alone.
  const AfixAnswer answer = Answer({"+FILES", "%Pause"}, "2:5020/77", "secret");
  EXPECT_EQ(Middle(answer), Lines{FormatText(148, {})});
  // Without a link there is no flavour to add, so LOC stands alone.
  EXPECT_EQ(answer.ReplyAttributes, kAttributeLocal);
  EXPECT_TRUE(Logged(FormatText(147, {"Ivan Petrov", "2:5020/77"}), 4));
  // Downlinks reads base_ directly, not through the counting source, so it does not disturb the
  // check of base_asked_ below.
  EXPECT_TRUE(Downlinks("FILES").empty());
  EXPECT_FALSE(config_.Modified);
  EXPECT_EQ(base_asked_, 0);
}

// A mistyped password is nearly the real one: the log names the sender,
// never the text given.
TEST_F(AreaManagerTest, AWrongPasswordIsLoggedWithWhoSentItAndNeverTheTextGiven) {
  AddEcho("FILES", {"2:5020/3"}, {});
  const AfixAnswer answer = Answer({"+FILES"}, "2:5020/2", "secrex");
  EXPECT_EQ(Middle(answer), Lines{FormatText(151, {})});
  EXPECT_TRUE(Logged(FormatText(150, {"Ivan Petrov", "2:5020/2"}), 4));
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("secrex"), std::string::npos) << line;
  EXPECT_TRUE(Downlinks("FILES").empty());
}

TEST_F(AreaManagerTest, ThePasswordIsComparedWithoutLetterCase) {
  AddEcho("FILES", {"2:5020/3"}, {});
  // The tag is in lower case too: "+files" must find the echo FILES.
  Answer({"+files"}, "2:5020/2", "SeCrEt");
  EXPECT_EQ(Downlinks("FILES"), std::vector<FtnAddress>{Address("2:5020/2")});
}

TEST_F(AreaManagerTest, KludgesTearLinesAndOriginsAreSkippedAndOtherLinesPassedOver) {
  // Six lines go in and only the last is quoted and answered. The skipped ones leave no quote
  // either, which is why the whole of Middle is compared.
  const AfixAnswer answer =
      Answer({"", "\x01PATH: 5020/2", "--- GoldED", "---", " * Origin: somewhere (2:5020/2)", "hello robot"});
  EXPECT_EQ(Middle(answer), (Lines{"", "> hello robot", kPassedOver}));
}

TEST_F(AreaManagerTest, APlusLineSubscribesOnceAndKeepsTheDownlinksInAddressOrder) {
  AddEcho("FILES", {"2:5020/3"}, {"2:5020/4"});
  // The second line is handled against the model as the first left it: the first gets text 139 for
  // a new subscription, the second text 137 for an existing one.
  const AfixAnswer first = Answer({"+FILES", "+FILES"});
  const Lines middle = Middle(first);
  EXPECT_EQ(middle,
            (Lines{"", "> +FILES", FormatText(139, {"FILES"}), "", "> +FILES", FormatText(137, {"FILES"})}));
  // 2:5020/4 was there first, yet 2:5020/2 comes before it: the new link is put in by address, not
  // at the end.
  EXPECT_EQ(Downlinks("FILES"), (std::vector<FtnAddress>{Address("2:5020/2"), Address("2:5020/4")}));
  EXPECT_TRUE(base_.Modified);
  EXPECT_TRUE(Logged(FormatText(138, {"FILES"}), 1));
}

TEST_F(AreaManagerTest, AMinusMaskLeavesEveryEchoOfTheLinkAndSaysSoForEach) {
  FileArea& area = AddArea("Files");
  // 2:5020/4 stays behind as a downlink of each echo, so none of them is left without downlinks
  // and dropped.
  for (const char* tag : {"A.ONE", "B.TWO", "C.THREE"})
    AddEcho(tag, {"2:5020/3"}, {"2:5020/2", "2:5020/4"}, &area);
  AddEcho("D.FOUR", {"2:5020/3"}, {"2:5020/4"}, &area);
  const AfixAnswer answer = Answer({"-*", "-D.FOUR"});
  EXPECT_EQ(After(answer, "-*"),
            (Lines{FormatText(141, {"A.ONE"}), FormatText(141, {"B.TWO"}), FormatText(141, {"C.THREE"})}));
  EXPECT_EQ(After(answer, "-D.FOUR"), Lines{}) << "an echo the link is not linked to: only the quote";
  for (const char* tag : {"A.ONE", "B.TWO", "C.THREE", "D.FOUR"})
    EXPECT_EQ(Downlinks(tag), std::vector<FtnAddress>{Address("2:5020/4")}) << tag;
}

TEST_F(AreaManagerTest, APlusMaskSaysNothingOfEchoesSubscribedAlreadyAndAMaskWithoutMatchSaysSo) {
  AddEcho("R50.LINUX", {"2:5020/3"}, {"2:5020/2"});
  AddEcho("R50.DOS", {"2:5020/3"}, {});
  AddEcho("OTHER", {"2:5020/3"}, {});
  // The mask matches R50.LINUX too, but an existing subscription is passed over in silence here,
  // whereas a tag written out in full gets text 137. A mask without a match gets text 144, not the
  // text 146 used for an unknown tag.
  const AfixAnswer answer = Answer({"+R50.*", "-NOTHING.*"});
  EXPECT_EQ(After(answer, "+R50.*"), Lines{FormatText(139, {"R50.DOS"})});
  EXPECT_EQ(After(answer, "-NOTHING.*"), Lines{FormatText(144, {})});
  EXPECT_TRUE(Downlinks("OTHER").empty());
}

TEST_F(AreaManagerTest, AnEchoOfferedByAnUplinkIsCreatedAndAskedForFromIt) {
  // This uplink comes first but does not offer FILES, so the manager has to look further, to
  // 2:5020/3.
  AddAvail("2:5020/4", {"OTHER"});
  AddAvail("2:5020/3", {"FILES", "MORE"});
  // The request is in lower case while the offer says FILES; the new echo and the line to the
  // uplink must take the offer's spelling.
  const AfixAnswer answer = Answer({"+files"});
  EXPECT_EQ(After(answer, "+files"), (Lines{FormatText(159, {"2:5020/3"}), FormatText(139, {"FILES"})}));
  const FileEcho* echo = base_.FindEcho("FILES");
  ASSERT_NE(echo, nullptr);
  EXPECT_EQ(echo->EchoTag, "FILES");
  EXPECT_EQ(echo->State, EchoState::kAwaiting);
  // The new echo has no file area, and its state is awaiting.
  EXPECT_EQ(echo->Area, nullptr);
  EXPECT_EQ(std::vector<FtnAddress>(echo->Uplinks.begin(), echo->Uplinks.end()),
            std::vector<FtnAddress>{Address("2:5020/3")});
  EXPECT_EQ(Downlinks("FILES"), std::vector<FtnAddress>{Address("2:5020/2")});
  ASSERT_EQ(answer.UplinkLines.size(), 1u);
  EXPECT_EQ(answer.UplinkLines[0].Uplink, Address("2:5020/3"));
  EXPECT_EQ(answer.UplinkLines[0].Line, "+FILES");
  EXPECT_TRUE(Logged(FormatText(160, {"2:5020/3", "FILES"}), 3));

  // %List shows it as awaiting.
  const AfixAnswer list = Answer({"%List"});
  EXPECT_EQ(After(list, "%List")[0], "r  FILES  ...awaiting");
}

TEST_F(AreaManagerTest, UnknownEchoesAreAskedForOnlyByPlusLinesOfOtherLinks) {
  AddAvail("2:5020/2", {"OWN"});
  AddAvail("2:5020/3", {"FILES"}, /*inactive=*/true);
  AddAvail("2:5020/4", {"GONE"});
  // Each tag fails for a reason of its own: GONE is offered, but a minus line creates nothing;
  // FILES is offered only by an inactive uplink; OWN only by the asking link itself; NOWHERE by
  // nobody.
  const AfixAnswer answer = Answer({"-GONE", "+FILES", "+OWN", "+NOWHERE"});
  for (const char* tag : {"GONE", "FILES", "OWN", "NOWHERE"}) {
    SCOPED_TRACE(tag);
    // Rebuilds the request line, with a minus for GONE only. The comparison needs std::string,
    // because two char pointers would be compared by address.
    const std::string line = std::string(tag == std::string("GONE") ? "-" : "+") + tag;
    EXPECT_EQ(After(answer, line), Lines{FormatText(146, {tag})});
    EXPECT_TRUE(Logged(FormatText(145, {tag}), 4));
    EXPECT_EQ(base_.FindEcho(tag), nullptr);
  }
  EXPECT_TRUE(answer.UplinkLines.empty());
  EXPECT_FALSE(base_.Modified);
}

TEST_F(AreaManagerTest, APassthroughEchoLeftWithoutDownlinksIsDroppedAndItsLinksTold) {
  // No area is given, which makes the echo passthrough, and the asking link is its only downlink.
  AddEcho("PASS", {"2:5020/3", "2:5020/5"}, {"2:5020/2"});
  const AfixAnswer answer = Answer({"-PASS"});
  EXPECT_EQ(After(answer, "-PASS"), Lines{FormatText(141, {"PASS"})});
  EXPECT_EQ(base_.FindEcho("PASS"), nullptr);
  // Both uplinks get a -PASS line, and no notice is raised, unlike when the last uplink leaves.
  ASSERT_EQ(answer.UplinkLines.size(), 2u);
  EXPECT_EQ(answer.UplinkLines[0].Uplink, Address("2:5020/3"));
  EXPECT_EQ(answer.UplinkLines[1].Uplink, Address("2:5020/5"));
  EXPECT_EQ(answer.UplinkLines[0].Line, "-PASS");
  EXPECT_TRUE(answer.Notices.empty());
  EXPECT_TRUE(Logged(FormatText(157, {"PASS"}), 4));
}

TEST_F(AreaManagerTest, AnEchoWhoseLastUplinkLeavesIsDroppedWithANotice) {
  FileArea& area = AddArea("Files");
  // The asking link is the only uplink here, and the downlinks are given out of address order to
  // show that the lines below come sorted.
  AddEcho("FED", {"2:5020/2"}, {"2:5020/4", "2:5020/3"}, &area);
  const AfixAnswer answer = Answer({"-FED"});
  EXPECT_EQ(After(answer, "-FED"), Lines{FormatText(141, {"FED"})});
  EXPECT_EQ(base_.FindEcho("FED"), nullptr);
  EXPECT_EQ(base_.Areas().size(), 1u) << "the area stays";
  // These lines go to the remaining downlinks, although the field is named after uplinks.
  ASSERT_EQ(answer.UplinkLines.size(), 2u);
  EXPECT_EQ(answer.UplinkLines[0].Uplink, Address("2:5020/3"));
  EXPECT_EQ(answer.UplinkLines[1].Uplink, Address("2:5020/4"));
  ASSERT_EQ(answer.Notices.size(), 1u);
  EXPECT_EQ(answer.Notices[0].Subject, FormatText(156, {}));
  EXPECT_EQ(answer.Notices[0].Text, FormatText(155, {}));
  EXPECT_EQ(answer.Notices[0].Tag, "FED");
  EXPECT_TRUE(Logged(FormatText(142, {"FED"}), 1));
  EXPECT_TRUE(Logged(FormatText(154, {"FED"}), 4));
}

TEST_F(AreaManagerTest, ListAndQueryMarkTheLinksEchoesAndCountThem) {
  FileArea& area = AddArea("Files");
  AddEcho("A.DOWN", {"2:5020/3"}, {"2:5020/2"}, &area);
  AddEcho("B.UP", {"2:5020/2"}, {}, &area, EchoState::kDown);
  AddEcho("C.BOTH", {"2:5020/2"}, {"2:5020/2"}, &area, EchoState::kAwaiting);
  AddEcho("D.NONE", {"2:5020/3"}, {}, &area);
  config_.FindLink(Address("2:5020/2"))->Flags |= kPause;
  const AfixAnswer answer = Answer({"%list", "%QUERY"});
  // The first column is "r" for a downlink and the second "w" for an uplink, so C.BOTH shows "rw".
  // Text 132 takes the echoes listed and the link's own among them, here 4 and 3.
  EXPECT_EQ(After(answer, "%list"), (Lines{"r  A.DOWN", " w B.UP  ...down", "rw C.BOTH  ...awaiting",
                                           "   D.NONE", "", FormatText(132, {4, 3}), FormatText(143, {})}));
  // %QUERY leaves out D.NONE, so its text needs only the one count, 3.
  EXPECT_EQ(After(answer, "%QUERY"), (Lines{"r  A.DOWN", " w B.UP  ...down", "rw C.BOTH  ...awaiting", "",
                                            FormatText(134, {3}), FormatText(143, {})}));
  EXPECT_TRUE(Logged(FormatText(131, {}), 1));
  EXPECT_TRUE(Logged(FormatText(133, {}), 1));
}

TEST_F(AreaManagerTest, AvailListsTheActiveUplinksOffers) {
  AddAvail("2:5020/3", {"FILES", "MORE"});
  AddAvail("2:5020/4", {"HIDDEN"}, /*inactive=*/true);
  AddAvail("2:5020/5", {});
  const AfixAnswer answer = Answer({"%Avail"});
  // Only 2:5020/3 gets a heading: 2:5020/4 is inactive and 2:5020/5 offers nothing. The last empty
  // line is the reply's own, since Middle removes just the one before the tear line.
  EXPECT_EQ(After(answer, "%Avail"), (Lines{"", FormatText(1111, {"2:5020/3"}), "", "FILES", "MORE", ""}));
  EXPECT_TRUE(Logged(FormatText(161, {}), 1));
}

TEST_F(AreaManagerTest, NotifyPauseAndResumeChangeTheLinksFlags) {
  // A reference into the configuration, so the checks below see the flags as each request leaves
  // them.
  const Link& link = *config_.FindLink(Address("2:5020/2"));
  // The last line has an argument that is neither on nor off: it is answered with text 163 and
  // leaves the Notify set by the first line alone.
  const AfixAnswer answer = Answer({"%Notify on", "%Pause", "%notify maybe"});
  EXPECT_TRUE(link.Has(kNotify));
  EXPECT_TRUE(link.Has(kPause));
  EXPECT_TRUE(config_.Modified);
  EXPECT_EQ(After(answer, "%Notify on"), Lines{FormatText(164, {FormatText(165, {})})});
  EXPECT_EQ(After(answer, "%Pause"), Lines{FormatText(167, {FormatText(165, {})})});
  EXPECT_EQ(After(answer, "%notify maybe"), Lines{FormatText(163, {})});
  // The log gets the bad argument, not the whole line.
  EXPECT_TRUE(Logged(FormatText(162, {"maybe"}), 4));
  EXPECT_TRUE(Logged(FormatText(167, {FormatText(165, {})}), 1));

  Answer({"%NOTIFY OFF", "%Resume"});
  EXPECT_FALSE(link.Has(kNotify));
  EXPECT_FALSE(link.Has(kPause));
}

TEST_F(AreaManagerTest, HelpSendsTheHelpFileOrSaysThereIsNone) {
  // The line ends are removed, the empty line in the middle stays, and the final CRLF does not
  // produce a fourth line.
  config_.AreaFixHelp = home_.Write("AreaMgr.Hlp", "Send +TAG to subscribe.\r\n\r\nSend -TAG to leave.\r\n");
  const AfixAnswer answer = Answer({"%HELP"});
  EXPECT_EQ(After(answer, "%HELP"), (Lines{"Send +TAG to subscribe.", "", "Send -TAG to leave."}));
  EXPECT_TRUE(Logged(FormatText(128, {config_.AreaFixHelp}), 1));

  config_.AreaFixHelp = home_.File("Missing.Hlp");
  const AfixAnswer missing = Answer({"%help"});
  // The path goes to the log only; the reply says that there is no help without naming the file.
  EXPECT_EQ(After(missing, "%help"), Lines{FormatText(130, {})});
  EXPECT_TRUE(Logged(FormatText(129, {config_.AreaFixHelp}), 4));
}

TEST_F(AreaManagerTest, UnknownCommandsAreSaidToBeUnknown) {
  const AfixAnswer answer = Answer({"%Rescan everything"});
  EXPECT_EQ(After(answer, "%Rescan everything"), Lines{FormatText(136, {})});
  // The log names the command word alone, while the reply quotes the line whole.
  EXPECT_TRUE(Logged(FormatText(135, {"%Rescan"}), 4));
}

TEST_F(AreaManagerTest, ListingCommandsAreAnsweredOncePerRequest) {
  AddEcho("FILES", {"2:5020/3"}, {});
  config_.AreaFixHelp = home_.Write("AreaMgr.Hlp", "Help.\r\n");
  // The repeats differ in letter case, which proves that the once-only rule ignores case and also
  // lets After find each of them separately.
  const AfixAnswer answer = Answer({"%List", "%Help", "%LIST", "%help", "%Query", "%query"});
  EXPECT_EQ(After(answer, "%LIST"), Lines{FormatText(1302, {"%LIST"})});
  EXPECT_EQ(After(answer, "%help"), Lines{FormatText(1302, {"%help"})});
  EXPECT_EQ(After(answer, "%query"), Lines{FormatText(1302, {"%query"})});
  EXPECT_EQ(After(answer, "%Help"), Lines{"Help."});
}

// Five thousand lines of +* and -* from a link, over 300 echoes: the
// answer stops after kMaxRequestLines lines or once the reply is
// kMaxReplyLines long, and says how many lines were left.
TEST_F(AreaManagerTest, ALongRequestIsHandledUpToItsBoundsAndTheRestCounted) {
  // The area matters: a passthrough echo would be dropped by the first -* that leaves it without
  // downlinks, and later lines would have nothing to match.
  FileArea& area = AddArea("Files");
  for (int i = 0; i < 300; ++i) AddEcho("ECHO." + std::to_string(1000 + i), {"2:5020/3"}, {}, &area);
  Lines body;
  for (int i = 0; i < 5000; ++i) body.push_back(i % 2 ? "-*" : "+*");
  const AfixAnswer answer = Answer(body);
  const Lines middle = Middle(answer);
  const std::size_t handled =
      std::count_if(middle.begin(), middle.end(), [](const std::string& l) { return l.rfind("> ", 0) == 0; });
  // A handled line adds an empty line, its quote and 300 replies, 302 in all. Six lines make 1 + 6
  // * 302 = 1813, still under 2000; the seventh brings 2115, so the reply limit stops the work
  // long before 200 lines.
  EXPECT_LT(handled, kMaxRequestLines);
  // The limit is looked at between lines, so the last handled line may run over by its 300
  // replies; the 10 leaves room for the quote and the closing lines.
  EXPECT_LE(answer.Reply.size(), kMaxReplyLines + 300 + 10);
  EXPECT_EQ(middle.back(), FormatText(1300, {handled, 5000 - handled}));
  EXPECT_TRUE(Logged(FormatText(1301, {"Ivan Petrov", "2:5020/2", 5000 - handled}), 4));

  // Short replies let the other limit act first: 200 lines are handled and 4800 counted as left.
  Lines many(5000, "hello");
  const AfixAnswer other = Answer(many);
  EXPECT_EQ(Middle(other).back(), FormatText(1300, {kMaxRequestLines, 5000 - kMaxRequestLines}));
  // The greeting, three lines for each handled one (empty, quote, reply), an empty line with the
  // count, and an empty line with the tear line: 1 + 600 + 2 + 2 = 605.
  EXPECT_EQ(other.Reply.size(), 1 + 3 * kMaxRequestLines + 2 + 2);
}

TEST_F(AreaManagerTest, RequestsAreNetmailToTheNodeForARobotNotYetReceived) {
  const struct {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*change)(StoredMessage&);
    bool request;
  } rows[] = {
      {"as written", [](StoredMessage&) {}, true},
      {"to FileFix in capitals", [](StoredMessage& m) { m.SetTo("FILEFIX"); }, true},
      {"to a person", [](StoredMessage& m) { m.SetTo("Sysop"); }, false},
      {"received", [](StoredMessage& m) { m.SetAttr(kAttributeReceived); }, false},
      {"to a point of the node",
       [](StoredMessage& m) {
         m.SetDest({2, 5020, 1, 7});
       },
       false},
      {"without a zone (no INTL)",
       [](StoredMessage& m) {
         m.SetDest({0, 5020, 1, 0});
       },
       false},
      {"echomail", [](StoredMessage& m) { m.SetArea("FILES"); }, false},
      {"the robot's own",
       [](StoredMessage& m) {
         // Name and address must both be the node's own. The next row keeps the name but comes
         // from 2:5020/2, and is a request.
         m.SetFrom("Arbolet");
         m.SetOrig({2, 5020, 1, 0});
       },
       false},
      {"another Arbolet", [](StoredMessage& m) { m.SetFrom("Arbolet"); }, true},
  };
  for (const auto& row : rows) {
    // A fresh message for each row, so one row's change does not reach the next.
    auto message = Request("Ivan", "2:5020/2", "secret", {});
    row.change(*message);
    EXPECT_EQ(IsAfixRequest(config_, *message), row.request) << row.what;
  }
}

}  // namespace
}  // namespace arbolet
