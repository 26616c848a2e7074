/*
 * Checks IsEmail with addresses on both sides of its rules, then with a very long text that must
 * be judged quickly.
 */
#include "backend/email_address.h"

#include "support/cpu_time.h"

namespace puffmere {
namespace {

// The last name here ends in 24 letters, the most allowed: the list below refuses 25. Number parts
// may have leading zeros, as in 025.
TEST(EmailAddress, AcceptsWhatThePatternAccepts) {
    for (const char* address : {"mia@example.com", "m@example.com", "mia.rose-k@mail.example.co", "a_b@xy.museum",
                                "mia@192.168.0.1", "mia@255.255.255.255", "mia@025.1.0.199", "first.last.x@ab.cd",
                                "mia@mail-1.example.abcdefghijklmnopqrstuvwx"})
        EXPECT_TRUE(IsEmail(address)) << address;
}

TEST(EmailAddress, RefusesTheRest) {
    for (const char* address :
         {"", "@", "mia", "mia@", "@example.com", "1@example.com", "mia@@example.com", "mia@example", "mia@e.com",
          "mia@example.c", "mia@example.1com", "mia@-x.com", ".mia@example.com", "mia.@example.com", "mi a@example.com",
          "mia@256.1.1.1", "mia@1.1.1", "mia@example.abcdefghijklmnopqrstuvwxy", "mia@ex ample.com"})
        EXPECT_FALSE(IsEmail(address)) << address;
}

TEST(EmailAddress, JudgesALongTextAtOnce) {
    const std::string hostile =
        std::string(200'000, 'a') + "." + std::string(200'000, '-') + "@" + std::string(100'000, 'b') + ".";
    // CPU time of this thread, so a busy machine doesn't fail the test.
    const double start = threadCpuSeconds();
    EXPECT_FALSE(IsEmail(hostile));
    // One pass takes milliseconds, a pattern that goes back over the text for each character far longer than this.
    EXPECT_LT(threadCpuSeconds() - start, 2);
}

}  // namespace
}  // namespace puffmere
