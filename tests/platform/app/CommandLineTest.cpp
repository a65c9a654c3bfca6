/*
 * Checks how a list of arguments becomes a set of options, without starting the game. Each test
 * hands Parse the words and an error string: a result that tests true carries the options, and one
 * that tests false leaves the reason in the string. The tests cover a full set of options, an
 * empty list, and faults whose messages are compared word for word, so rewording a message means
 * changing its expected text here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace br::test {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // --bot is read on its own below: beside --scenario it is refused.
    auto c = CommandLine::Parse(
        {"--headless", "--validate", "--scenario",  "s.json",   "--screenshot", "p.png",      "--frames",
         "12",         "--data-dir", "d",           "--config", "c.json",       "--scene",    "Loading",
         "--click",    "A",          "--click",     "B",        "--seed",       "4294967295", "--size",
         "720x1280",   "-h",         "--scene-dir", "samples",  "--scene-dir",  "more"},
        error);
    // Fatal, because the checks below read through c.
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless && c->validate && c->help);
    auto bot = CommandLine::Parse({"--headless", "--bot"}, error);
    ASSERT_TRUE(bot) << error;
    EXPECT_TRUE(bot->bot);
    EXPECT_EQ(c->scenario, "s.json");
    EXPECT_EQ(c->screenshot, "p.png");
    EXPECT_EQ(c->frames, 12);
    EXPECT_EQ(c->dataDir, "d");
    EXPECT_EQ(c->config, "c.json");
    EXPECT_EQ(c->scene, "Loading");
    // A repeated option adds to its list instead of replacing the earlier value.
    EXPECT_EQ(c->clicks, (Args{"A", "B"}));
    EXPECT_EQ(c->sceneFolders, (Args{"samples", "more"})) << "in the order given";
    // The largest 32-bit unsigned value, the upper end of the accepted range; the fault table
    // tries the next number up.
    EXPECT_EQ(c->seed, 4294967295u);
    EXPECT_EQ(c->width, 720);
    EXPECT_EQ(c->height, 1280);
}

TEST(CommandLine, NothingGivenKeepsTheDefaults) {
    std::string error;
    auto c = CommandLine::Parse({}, error);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->headless || c->bot || c->validate || c->help);
    EXPECT_EQ(c->frames, -1);
    // Tests that no seed is present, which differs from a seed of 0, itself a valid value.
    EXPECT_FALSE(c->seed);
    EXPECT_EQ(c->width, 540);
    EXPECT_EQ(c->height, 960);
}

TEST(CommandLine, FaultsAreNamedForTheUser) {
    struct Case {
        Args args;
        std::string error;
    };
    // The first rows leave out the value, the later ones give a bad one. 3x guards against
    // accepting just the leading digits, and in 63x960 and 540x8193 only one side is out of range,
    // so width and height must each be checked.
    const Case cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--scenario"}, "--scenario needs a file"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--scene-dir"}, "--scene-dir needs a folder"},
        {{"--click"}, "--click needs an object path"},
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "0"}, "--frames needs a whole number from 1, got \"0\""},
        {{"--frames", "3x"}, "--frames needs a whole number from 1, got \"3x\""},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, got \"-1\""},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT, such as 540x960, got \"540\""},
        {{"--size", "63x960"}, "--size needs WIDTHxHEIGHT, such as 540x960, got \"63x960\""},
        {{"--size", "540x8193"}, "--size needs WIDTHxHEIGHT, such as 540x960, got \"540x8193\""},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace br::test
