// The solo/mute state machine as a table: three strips A, B and C share one
// solo count; each row is one user action (or event) and the buttons of all
// three strips after it, with the engine mutes the step wrote. A broadcast
// reaches every strip, the sender included, as the view passes it on.

#include "mixer/surface/strip/solo_mute_logic.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct Strips {
    CSoloCount count;
    std::array<CSoloMuteLogic, 3> logic{CSoloMuteLogic(count), CSoloMuteLogic(count), CSoloMuteLogic(count)};
    std::array<CSoloMuteLogic::Buttons, 3> buttons{};
    std::array<bool, 3> removed{};
    std::vector<std::string> engine; // "A mute 1"

    void Record(int strip, const CSoloMuteLogic::Outcome& outcome)
    {
        if (outcome.engineMute)
            engine.push_back(std::string(1, char('A' + strip)) + " mute " +
                             std::to_string(*outcome.engineMute ? 1 : 0));
        if (outcome.broadcast)
            for (int other = 0; other < 3; ++other)
                if (!removed[other])
                    Record(other, logic[other].OnSoloChanged(*outcome.broadcast, buttons[other]));
    }
    void ClickMute(int s)
    {
        buttons[s].muted = !buttons[s].muted;
        Record(s, logic[s].Mute(buttons[s]));
    }
    void ClickSolo(int s)
    {
        buttons[s].soloed = !buttons[s].soloed;
        Record(s, logic[s].Solo(buttons[s]));
    }
    // The removed strip still hears its own broadcast, then it is gone.
    void Remove(int s)
    {
        Record(s, logic[s].StripRemoved(buttons[s]));
        removed[s] = true;
    }
    void Reset(const std::array<bool, 3>& engineMutes)
    {
        for (int s = 0; s < 3; ++s) {
            logic[s].Forget(buttons[s]);
            buttons[s].muted = engineMutes[s];
        }
    }
    // "ms" per strip: m muted, s soloed, - neither.
    std::string Show() const
    {
        std::string out;
        for (const auto& b : buttons) {
            if (!out.empty()) out += ' ';
            out += b.muted ? (b.soloed ? "ms" : "m") : (b.soloed ? "s" : "-");
        }
        return out;
    }
};

enum class Act { Mute, Solo, Remove, Reset };

struct Step {
    Act act;
    int strip;
    const char* after; // the buttons of A B C
    std::vector<std::string> engine;
    int soloCount;
};

void RunTable(const std::vector<Step>& table, Strips& strips)
{
    int row = 0;
    for (const Step& step : table) {
        strips.engine.clear();
        switch (step.act) {
        case Act::Mute:
            strips.ClickMute(step.strip);
            break;
        case Act::Solo:
            strips.ClickSolo(step.strip);
            break;
        case Act::Remove:
            strips.Remove(step.strip);
            break;
        case Act::Reset:
            strips.Reset({false, false, false});
            break;
        }
        EXPECT_EQ(strips.Show(), step.after) << "row " << row;
        EXPECT_EQ(strips.engine, step.engine) << "row " << row;
        EXPECT_EQ(strips.count.Get(), step.soloCount) << "row " << row;
        ++row;
    }
}

TEST(SoloMuteLogic, SoloMutesTheOthersAndItsEndGivesEachItsOwnMuteBack)
{
    Strips strips;
    RunTable(
        {
            {Act::Mute, 2, "- - m", {"C mute 1"}, 0}, // the user mutes C before any solo
            {Act::Solo, 0, "s m m", {"B mute 1"}, 1}, // solo A: B muted by the solo
            {Act::Solo, 1, "s s m", {"B mute 0"}, 2}, // solo B as well: A and B heard
            {Act::Solo, 0, "m s m", {"A mute 1"}, 1}, // release A: A muted, B still solo
            {Act::Solo, 1, "- - m", {"A mute 0"}, 0}, // release B: C keeps the user's mute
        },
        strips);
}

TEST(SoloMuteLogic, MutingASoloedStripEndsItsSolo)
{
    Strips strips;
    RunTable(
        {
            {Act::Solo, 0, "s m m", {"B mute 1", "C mute 1"}, 1},
            {Act::Mute, 0, "m - -", {"A mute 1", "B mute 0", "C mute 0"}, 0}, // and the solo ends
            {Act::Mute, 0, "- - -", {"A mute 0"}, 0},
        },
        strips);
}

TEST(SoloMuteLogic, SoloingAMutedStripUnmutesItAndItsMuteReturnsAfterwards)
{
    Strips strips;
    RunTable(
        {
            {Act::Mute, 0, "m - -", {"A mute 1"}, 0},
            {Act::Solo, 0, "s m m", {"A mute 0", "B mute 1", "C mute 1"}, 1},
            {Act::Solo, 0, "m - -", {"A mute 1", "B mute 0", "C mute 0"}, 0},
        },
        strips);
}

TEST(SoloMuteLogic, RemovingTheOnlySoloedStripBringsTheOthersBack)
{
    Strips strips;
    RunTable(
        {
            {Act::Mute, 2, "- - m", {"C mute 1"}, 0},
            {Act::Solo, 0, "s m m", {"B mute 1"}, 1},
            {Act::Remove, 0, "- - m", {"B mute 0"}, 0}, // C muted before the solo stays so
        },
        strips);
}

TEST(SoloMuteLogic, RemovingOneOfTwoSoloedStripsKeepsTheSoloGoing)
{
    Strips strips;
    RunTable(
        {
            {Act::Solo, 0, "s m m", {"B mute 1", "C mute 1"}, 1},
            {Act::Solo, 1, "s s m", {"B mute 0"}, 2},
            {Act::Remove, 1, "s - m", {}, 1}, // B's window goes
            {Act::Solo, 0, "- - -", {"C mute 0"}, 0},
        },
        strips);
}

TEST(SoloMuteLogic, AResetForgetsTheSoloAndTheNextSoloStartsFresh)
{
    Strips strips;
    RunTable(
        {
            {Act::Solo, 0, "s m m", {"B mute 1", "C mute 1"}, 1},
            {Act::Reset, 0, "- - -", {}, 0},
            {Act::Mute, 1, "- m -", {"B mute 1"}, 0},
            {Act::Solo, 2, "m m s", {"A mute 1"}, 1},
            {Act::Solo, 2, "- m -", {"A mute 0"}, 0}, // B's own mute survives the second solo
        },
        strips);
}

TEST(SoloMuteLogic, AUserMuteBetweenTwoSolosIsNotTakenForTheSolosMute)
{
    // After one solo has come and gone, a mute the user sets is his own.
    Strips strips;
    RunTable(
        {
            {Act::Solo, 0, "s m m", {"B mute 1", "C mute 1"}, 1},
            {Act::Solo, 0, "- - -", {"B mute 0", "C mute 0"}, 0},
            {Act::Mute, 1, "- m -", {"B mute 1"}, 0},
            {Act::Solo, 0, "s m m", {"C mute 1"}, 1},
            {Act::Solo, 0, "- m -", {"C mute 0"}, 0},
        },
        strips);
}

} // namespace
