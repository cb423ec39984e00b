// A failed outcome that nobody looks at ends the program in the checked build, so a
// forgotten check fails the tests instead of losing the failure.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "base/expected.h"

namespace {

Result failed(const char* why) { return Error(Failure::Refused, "voice.vpm", why); }
Expected<int> failed_number(const char* why) { return Error(Failure::CannotRead, "config.ini", why); }

#ifdef TEMBRIX_CHECK_OUTCOMES
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif

}  // namespace

TEST(ExpectedDeathTest, AFailureGoneUnlookedAtEndsTheProgramWithItsLine) {
    if (!kChecked) GTEST_SKIP() << "only the sanitizer build checks outcomes";
    const struct Case {
        const char* name;
        std::function<void()> drop;
        const char* says;
    } cases[] = {
        {"result", [] { Result r = failed("left alone"); }, "voice.vpm: left alone"},
        {"value", [] { Expected<int> n = failed_number("never read"); }, "config.ini: never read"},
        // The duty goes with a move or a copy: the new outcome must be looked at.
        {"moved", [] {
             Result r = failed("moved on");
             Result moved = std::move(r);
         }, "moved on"},
        {"copied", [] {
             Result r = failed("copied on");
             Result copy = r;
         }, "copied on"},
        {"kept in a list", [] {
             std::vector<Result> all;
             all.push_back(failed("in a list"));
             all.push_back(Result());
         }, "in a list"},
        // Writing over an unlooked-at failure drops it as surely as letting it go.
        {"overwritten", [] {
             Result r = failed("overwritten");
             r = Result();
         }, "overwritten"},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.drop(), c.says) << c.name;
}

// Each way of looking settles the duty; success carries none. In the normal build
// these run too, and nothing is checked at all.
TEST(Expected, LookingInAnyWayOrSucceedingLetsAnOutcomeGo) {
    const std::function<void()> looks[] = {
        [] { EXPECT_FALSE(failed("a").ok()); },
        [] { EXPECT_FALSE(bool(failed("b"))); },
        [] { EXPECT_EQ(failed("c").error().kind(), Failure::Refused); },
        [] { EXPECT_EQ(failed("d").message(), "voice.vpm: d"); },
        [] { EXPECT_EQ(failed_number("e").reason(), "e"); },
        [] { failed("f").discard(); },
        [] { Result r; },
        [] { Expected<int> n = 4; },
        [] {
            Result r = failed("g");
            const Result moved = std::move(r);
            EXPECT_FALSE(moved);
        },
        [] {
            Result first;
            Result r = failed("h");
            if (!r && first) first = r;
            EXPECT_EQ(first.message(), "voice.vpm: h");
        },
    };
    for (const auto& look : looks) look();
}
