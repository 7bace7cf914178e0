// Observers, parameters, link groups and observer groups: the subjects tell
// their observers in order, the two parameter kinds change, refuse, clamp and
// write through as the mixer's controls rely on, and groups move their
// members without running away.
#include "controls/link_group.h"
#include "controls/observer_group.h"
#include "controls/parameter.h"
#include "controls/testing/spy_observer.h"
#include "controls/testing/spy_param_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Observable, AttachAndDetachNotifyOnlyWhenAsked)
{
    CWordParameter subject;
    SpyObserver quiet, told;
    subject.Attach(&quiet, FALSE);
    subject.Attach(&told, TRUE);
    EXPECT_THAT(quiet.Events(), IsEmpty());
    EXPECT_THAT(told.Events(), ElementsAre(ParamAttached));
    EXPECT_EQ(told.GetSubject(), &subject);

    subject.Detach(&told, TRUE);
    subject.Detach(&quiet, FALSE);
    EXPECT_THAT(told.Events(), ElementsAre(ParamAttached, ParamDetached));
    EXPECT_THAT(quiet.Events(), IsEmpty());
    EXPECT_EQ(told.GetSubject(), nullptr);
    EXPECT_EQ(subject.GetObserverCount(), 0);
    subject.Detach(&told, TRUE); // absent: nothing
    EXPECT_EQ(told.Events().size(), 2u);
}

TEST(Observable, DestroyedSubjectDetachesEveryObserver)
{
    SpyObserver a("a"), b("b"), c("c");
    {
        CWordParameter subject;
        for (SpyObserver* o : {&a, &b, &c})
            subject.Attach(o, FALSE);
    }
    for (SpyObserver* o : {&a, &b, &c}) {
        EXPECT_THAT(o->Events(), ElementsAre(ParamDetached)) << o->Name();
        EXPECT_EQ(o->GetSubject(), nullptr) << o->Name();
    }
}

TEST(Observable, DestroyedObserverLeavesEveryPlaceInTheList)
{
    CWordParameter subject;
    SpyObserver stays;
    auto goes = std::make_unique<SpyObserver>();
    subject.Attach(goes.get(), FALSE);
    subject.Attach(&stays, FALSE);
    subject.AddSilently(goes.get()); // a second entry of the same observer
    goes.reset();
    EXPECT_EQ(subject.GetObserverCount(), 1);
    subject.SetValue(5); // would reach the dead observer otherwise
    EXPECT_THAT(stays.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange));
}

// An observer knows one subject, and its destructor leaves only that one: a
// control bound to another parameter (a strip re-bound after a new mixer)
// must not stay behind in its old parameter's list, where the old
// parameter's next change, or its destructor, would call a dead control.
TEST(Observable, ObserverAttachedElsewhereLeavesItsOldSubject)
{
    CWordParameter first, second;
    auto spy = std::make_unique<SpyObserver>();
    first.Attach(spy.get(), FALSE);
    second.Attach(spy.get(), FALSE);
    EXPECT_EQ(first.GetObserverCount(), 0);
    EXPECT_EQ(spy->GetSubject(), &second);
    spy.reset();
    EXPECT_EQ(second.GetObserverCount(), 0);
    first.SetValue(5); // reaches nobody
    second.SetValue(5);
}

TEST(Observable, DuplicateEntriesAreToldOnceEachAndDetachKeepsTheSubjectUntilTheLast)
{
    CWordParameter subject;
    SpyObserver spy;
    subject.Attach(&spy, FALSE);
    subject.Attach(&spy, FALSE);
    subject.Notify(ParamDragBegin);
    EXPECT_THAT(spy.Events(), ElementsAre(ParamDragBegin, ParamDragBegin));
    subject.Detach(&spy, FALSE);
    EXPECT_EQ(spy.GetSubject(), &subject);
    subject.Detach(&spy, FALSE);
    EXPECT_EQ(spy.GetSubject(), nullptr);
}

TEST(Observable, SilentBracketHidesAControlsOwnChange)
{
    CWordParameter level;
    SpyObserver fader("fader"), meter("meter");
    level.Attach(&fader, FALSE);
    level.Attach(&meter, FALSE);
    level.RemoveSilently(&fader);
    level.SetValue(1000);
    level.AddSilently(&fader);
    EXPECT_THAT(fader.Events(), IsEmpty());
    EXPECT_EQ(fader.GetSubject(), &level);
    EXPECT_THAT(meter.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange));
    EXPECT_EQ(level.GetObserver(1), &fader); // back at the end
    EXPECT_EQ(level.GetObserver(2), nullptr);
    EXPECT_EQ(level.GetObserver(-1), nullptr);
}

TEST(Observable, NotifyCarriesThePaintDc)
{
    CWordParameter subject;
    SpyObserver spy;
    subject.Attach(&spy, FALSE);
    int dc = 0;
    subject.Notify(ParamPaintRequest, &dc);
    ASSERT_EQ(spy.Calls().size(), 1u);
    EXPECT_EQ(spy.Calls()[0].extra, &dc);
    EXPECT_EQ(spy.Calls()[0].subject, &subject);
}

TEST(Observable, ObserverDestroyedDuringANotificationIsNotCalled)
{
    CWordParameter subject;
    auto victim = std::make_unique<SpyObserver>();
    struct Remover : CObserver {
        std::unique_ptr<SpyObserver>* victim = nullptr;
        void OnNotify(CObservable*, ParamEvent, void*) override { victim->reset(); }
    } remover;
    remover.victim = &victim;
    subject.Attach(&remover, FALSE);
    subject.Attach(victim.get(), FALSE);
    subject.Notify(ParamDragEnd); // AddressSanitizer would see a call into the dead observer
    EXPECT_EQ(subject.GetObserverCount(), 1);
}

// The word kind's SetValue: truncation toward zero, then the clamp into 0..65535.
struct WordCase {
    double given;
    WORD stored;
};

class WordSetValue : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordSetValue, TruncatesThenClamps)
{
    CWordParameter p;
    p.SetValue(GetParam().given);
    EXPECT_EQ(p.GetWord(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, WordSetValue,
                         ::testing::Values(WordCase{65535.9, 65535}, WordCase{65536.0, 65535},
                                           WordCase{70000.0, 65535}, // not 4464
                                           WordCase{-1.0, 0},        // a step down at 0: not 65535
                                           WordCase{-0.9, 0}, WordCase{33024.88, 33024}, WordCase{1.99, 1},
                                           WordCase{1e300, 65535}, WordCase{-1e300, 0}));

TEST(WordParameter, AStepUpAtFullScaleStaysAtFullScale)
{
    // A level at 0 dB (65535) stepped up by 1 dB through the decibel scale
    // comes back as about 73530: it must stay 65535, not wrap to 7995.
    CWordParameter level;
    level.SetValue(65535);
    level.SetValue(65535.0 * 1.1220184543);
    EXPECT_EQ(level.GetWord(), 65535);
}

TEST(WordParameter, NanChangesNothingAndIsNotWrittenThrough)
{
    CWordParameter p;
    SpyParamSink sink;
    p.SetSink(&sink);
    p.SetValue(100);
    p.SetValue(std::nan(""));
    EXPECT_EQ(p.GetWord(), 100);
    EXPECT_EQ(sink.Calls().size(), 1u);
}

TEST(WordParameter, ChangeSendsBeforeAndAfterAroundTheStore)
{
    CWordParameter p;
    SpyObserver spy;
    p.Attach(&spy, FALSE);
    p.SetValue(120);
    ASSERT_EQ(spy.Calls().size(), 2u);
    EXPECT_EQ(spy.Calls()[0].event, ParamBeforeChange);
    EXPECT_EQ(spy.Calls()[0].valueThen, 0.0);
    EXPECT_EQ(spy.Calls()[1].event, ParamAfterChange);
    EXPECT_EQ(spy.Calls()[1].valueThen, 120.0);
}

TEST(WordParameter, SameValueWithChangedOnlyIsQuietButStillWrittenThrough)
{
    CWordParameter p;
    SpyObserver spy;
    SpyParamSink sink;
    p.Attach(&spy, FALSE);
    p.Bind(&sink, ParamTag{0, 2, 0, 0});
    p.SetValue(300);
    spy.Clear();
    p.SetValue(300);
    EXPECT_THAT(spy.Events(), IsEmpty());
    ASSERT_EQ(sink.Calls().size(), 2u);
    EXPECT_EQ(sink.Calls()[1].tag, (ParamTag{0, 2, 0, 0}));

    p.SetChangedOnly(FALSE); // the master meters: told on every tick
    p.SetValue(300);
    EXPECT_THAT(spy.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange));
}

// Range limit one past the maximum: refused by the word kind, clamped by the
// double kind.
TEST(ParameterRangeLimit, WordRefusesAndDoubleClamps)
{
    CWordParameter word;
    word.SetRange(10, 200);
    word.SetRangeLimit(TRUE);
    word.SetValue(100);
    word.SetValue(201);
    EXPECT_EQ(word.GetWord(), 100);
    word.SetValue(9);
    EXPECT_EQ(word.GetWord(), 100);

    CDoubleParameter dbl;
    dbl.SetRange(10.0, 200.0);
    dbl.SetRangeLimit(TRUE);
    dbl.SetValue(100.0);
    dbl.SetValue(201.0);
    EXPECT_EQ(dbl.GetValue(), 200.0);
    dbl.SetValue(-5.0);
    EXPECT_EQ(dbl.GetValue(), 10.0);
}

TEST(DoubleParameter, EqualityIsTestedBeforeTheClamp)
{
    // At the maximum, an out-of-range value whose clamped result is the
    // current value still notifies.
    CDoubleParameter p;
    p.SetRange(0.0, 1.0);
    p.SetRangeLimit(TRUE);
    p.SetValue(1.0);
    SpyObserver spy;
    p.Attach(&spy, FALSE);
    p.SetValue(5.0);
    EXPECT_THAT(spy.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange));
    EXPECT_EQ(p.GetValue(), 1.0);
    spy.Clear();
    p.SetValue(1.0);
    EXPECT_THAT(spy.Events(), IsEmpty());
}

TEST(DoubleParameter, NanIsNoValue)
{
    CDoubleParameter p;
    SpyParamSink sink;
    p.SetSink(&sink);
    p.SetValue(2.5);
    p.SetValue(std::nan(""));
    EXPECT_EQ(p.GetValue(), 2.5);
    EXPECT_EQ(sink.Calls().size(), 1u);
}

TEST(ParamBinding, AssignWritesThroughWithTheTagUnlessTheValueCameFromTheEngine)
{
    CWordParameter pan;
    SpyObserver control;
    SpyParamSink sink;
    pan.Attach(&control, FALSE);
    pan.Bind(&sink, ParamTag{4, 1, 1, 0});

    pan.Assign(40000);
    ASSERT_EQ(sink.Calls().size(), 1u);
    EXPECT_EQ(sink.Calls()[0].parameter, &pan);
    EXPECT_EQ(sink.Calls()[0].tag, (ParamTag{4, 1, 1, 0}));
    EXPECT_EQ(sink.Calls()[0].valueThen, 40000.0);

    pan.SetFromEngine(TRUE);
    pan.Assign(20000);
    pan.SetFromEngine(FALSE);
    pan.AssignFromEngine(21000);
    EXPECT_EQ(pan.GetWord(), 21000);
    EXPECT_EQ(sink.Calls().size(), 1u);
    EXPECT_EQ(control.Events().size(), 6u); // the engine's changes still reach the control
    EXPECT_EQ(pan.GetFromEngine(), FALSE);
}

TEST(ParamBinding, RefusedValueIsStillWrittenThrough)
{
    CWordParameter p;
    SpyParamSink sink;
    p.SetSink(&sink);
    p.SetRange(0, 10);
    p.SetRangeLimit(TRUE);
    p.SetValue(11);
    EXPECT_EQ(p.GetWord(), 0);
    EXPECT_EQ(sink.Calls().size(), 1u);
}

TEST(ParamBinding, DoubleParameterWritesThroughWithItsValue)
{
    CDoubleParameter delay;
    SpyParamSink sink;
    delay.Bind(&sink, ParamTag{7, 3, 0, 2});
    delay.SetValue(0.25);
    ASSERT_EQ(sink.Calls().size(), 1u);
    EXPECT_EQ(sink.Calls()[0].valueThen, 0.25);
    EXPECT_EQ(sink.Calls()[0].tag, (ParamTag{7, 3, 0, 2}));
}

// Link-group propagation: a member moved from old to new moves the other by
// new - old, held within 0..65535.
struct LinkCase {
    const char* name;
    bool firstIsDouble; // the first member a double parameter (it can go past 65535)
    double first, second;
    int moved; // 0: the first member is set, 1: the second
    double to;
    double firstAfter, secondAfter;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkGroupPropagation : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkGroupPropagation, MovesTheOtherMemberByTheSameAmount)
{
    const LinkCase& c = GetParam();
    std::unique_ptr<CParameter> a;
    if (c.firstIsDouble)
        a = std::make_unique<CDoubleParameter>();
    else
        a = std::make_unique<CWordParameter>();
    CWordParameter b;
    a->SetValue(c.first);
    b.SetValue(c.second);
    CLinkGroup group;
    group.Add(a.get());
    group.Add(&b);
    (c.moved == 0 ? *a : static_cast<CParameter&>(b)).SetValue(c.to);
    EXPECT_EQ(a->GetValue(), c.firstAfter);
    EXPECT_EQ(b.GetValue(), c.secondAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkGroupPropagation,
    ::testing::Values(
        LinkCase{"RaisingTheFirstBy8000RaisesTheSecondTo18000", true, 60000, 10000, 0, 68000, 68000, 18000},
        LinkCase{"RaisingTheSecondTo20000StopsTheFirstAt65535", false, 60000, 10000, 1, 20000, 65535, 20000},
        LinkCase{"LoweringByMoreThanAMembersValueStopsItAt0", false, 60000, 10000, 0, 45000, 45000, 0},
        LinkCase{"LoweringByExactlyItsValueReaches0", false, 60000, 10000, 0, 50000, 50000, 0},
        LinkCase{"ClampedSourceMovesByWhatItReallyMoved", false, 60000, 10000, 0, 70000, 65535, 15535},
        LinkCase{"SmallMoveFollowsExactly", false, 100, 200, 0, 150, 150, 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkGroup, MembersMovedByTheGroupDoNotMoveItAgain)
{
    std::vector<std::string> log;
    CWordParameter a, b, c;
    SpyParamSink sink(&log);
    a.Bind(&sink, ParamTag{0, 0, 0, 0});
    b.Bind(&sink, ParamTag{0, 1, 0, 0});
    c.Bind(&sink, ParamTag{0, 2, 0, 0});
    SpyObserver watchB("b", &log), watchC("c", &log);
    b.Attach(&watchB, FALSE);
    c.Attach(&watchC, FALSE);
    CLinkGroup group;
    for (CParameter* p : {&a, &b, &c})
        group.Add(p);

    a.SetValue(100);
    // The others move (with their notifications and write-through) before a
    // stores its value and writes through; each exactly once.
    EXPECT_THAT(log, ElementsAre("b: notify 0 value 0", "b: notify 1 value 100", "sink: {0,1,0,0} value 100",
                                 "c: notify 0 value 0", "c: notify 1 value 100", "sink: {0,2,0,0} value 100",
                                 "sink: {0,0,0,0} value 100"));
    EXPECT_EQ(b.GetPropagate(), TRUE);
    EXPECT_EQ(c.GetPropagate(), TRUE);
}

TEST(LinkGroup, PropagateFlagOffOrInactiveGroupMovesNobody)
{
    CWordParameter a, b;
    CLinkGroup group;
    group.Add(&a);
    group.Add(&b);
    a.SetPropagate(FALSE);
    a.SetValue(500);
    EXPECT_EQ(b.GetWord(), 0);
    a.SetPropagate(TRUE);
    group.SetActive(0);
    a.SetValue(600);
    EXPECT_EQ(b.GetWord(), 0);
    group.SetActive(1);
    a.SetValue(700);
    EXPECT_EQ(b.GetWord(), 100);
}

TEST(LinkGroup, MemberWhosePropagateWasOffKeepsItOff)
{
    CWordParameter a, b;
    CLinkGroup group;
    group.Add(&a);
    group.Add(&b);
    b.SetPropagate(FALSE);
    a.SetValue(10);
    EXPECT_EQ(b.GetWord(), 10);
    EXPECT_EQ(b.GetPropagate(), FALSE);
}

TEST(LinkGroup, MembershipFollowsAddRemoveClearAndDestruction)
{
    CWordParameter a, b;
    auto group = std::make_unique<CLinkGroup>();
    group->Add(&a);
    group->Add(&a); // no second entry
    EXPECT_EQ(group->GetCount(), 1);
    EXPECT_EQ(a.GetLinkGroup(), group.get());
    CLinkGroup other;
    other.Add(&a); // moves over
    EXPECT_EQ(group->Contains(&a), FALSE);
    EXPECT_EQ(other.Contains(&a), TRUE);
    group->Add(&b);
    group.reset();
    EXPECT_EQ(b.GetLinkGroup(), nullptr);
    {
        CWordParameter gone;
        other.Add(&gone);
    }
    EXPECT_EQ(other.GetCount(), 1);
    other.Remove(&b); // absent: nothing
    other.Clear();
    EXPECT_EQ(a.GetLinkGroup(), nullptr);
}

// Observer groups: Broadcast skips the source; Limit answers the most
// restrictive of the delta and every member's answer.
struct LimitCase {
    int delta;
    int answers[3];
    int limited;
};

class ObserverGroupLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ObserverGroupLimit, AnswersTheMostRestrictive)
{
    const LimitCase& c = GetParam();
    SpyObserver m0, m1, m2;
    CObserverGroup group;
    SpyObserver* members[] = {&m0, &m1, &m2};
    for (int i = 0; i < 3; ++i) {
        members[i]->AnswerLimit(c.answers[i]);
        group.Add(members[i]);
    }
    EXPECT_EQ(group.Limit(&m0, c.delta), c.limited);
    for (SpyObserver* m : members) { // the source is asked too, each with the same delta
        ASSERT_EQ(m->Calls().size(), 1u);
        EXPECT_EQ(m->Calls()[0].delta, c.delta);
        EXPECT_EQ(m->Calls()[0].source, &m0);
        EXPECT_EQ(m->Calls()[0].groupFlag, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ObserverGroupLimit,
                         ::testing::Values(LimitCase{5, {5, 3, 7}, 3}, LimitCase{-5, {-5, -2, -4}, -2},
                                           LimitCase{5, {9, 9, 9}, 5}, LimitCase{-5, {-9, -9, -9}, -5},
                                           LimitCase{0, {0, 0, 0}, 0}));

TEST(ObserverGroup, BroadcastReachesEveryMemberButTheSourceWithTheGroupFlag)
{
    std::vector<std::string> log;
    SpyObserver a("a", &log), b("b", &log), c("c", &log);
    CObserverGroup group;
    for (SpyObserver* o : {&a, &b, &c})
        group.Add(o);
    group.Broadcast(&b, 3);
    group.SetGroupFlag(0);
    group.Broadcast(&a, -2);
    EXPECT_THAT(log, ElementsAre("a: group-delta +3 flag 1", "c: group-delta +3 flag 1",
                                 "b: group-delta -2 flag 0", "c: group-delta -2 flag 0"));
}

TEST(ObserverGroup, MembershipIsUndoneFromEitherSide)
{
    auto group = std::make_unique<CObserverGroup>();
    SpyObserver stays;
    {
        SpyObserver goes;
        group->Add(&goes);
        group->Add(&stays);
        group->Add(&stays);
        EXPECT_EQ(group->GetCount(), 2);
    }
    EXPECT_EQ(group->GetCount(), 1);
    group->Broadcast(nullptr, 1); // the destroyed member is not called
    EXPECT_EQ(stays.Calls().size(), 1u);
    group.reset();
    EXPECT_EQ(stays.GetGroup(), nullptr);
}

} // namespace
