/*
 * Tests the animation system from the bottom up: the values curves give between keys, the events a
 * clip reports for a span of time, then an Animator running a controller's states on a small
 * scene. The Animator tests build clips and a controller, hand it over with Use, set triggers or
 * bools, step the headless app and read back the state name, the animated components and the
 * listener counts. One step is 1/60 s, so most expected values are frame counts turned into clip
 * time. A controller has to be stepped once, or told to Play, before a state name can be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Headless.h"

using namespace engine;

namespace {

using P = AnimatedProperty;
using T = TangentMode;

// ---- Curves ----------------------------------------------------------------------------------------

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float value;
};

TEST(AnimationCurveTest, EvaluatesLinearSmoothConstantAndFreeKeys) {
    // Spans between non-constant keys are cubic Hermite, and a smooth key at either end of the
    // curve has a flat tangent. The first smooth span has slopes 0 and 1.5, so halfway it gives
    // 0.5 + 0.125 * (0 - 1.5) = 0.3125; the second gives 2 + 0.125 * (1.5 - 0) = 2.1875. Linear
    // into smooth has slopes 1 and 0, hence 0.5 + 0.125 = 0.625. Outside the keys the nearest
    // key's value holds, and a curve without keys gives 0.
    const std::vector<CurveCase> cases = {
        {"linear inside", AnimationCurve::Linear(0, 0, 1, 10), 0.25f, 2.5f},
        {"linear before the first key", AnimationCurve::Linear(0, 0, 1, 10), -1.0f, 0.0f},
        {"linear after the last key", AnimationCurve::Linear(0, 0, 1, 10), 2.0f, 10.0f},
        {"ease in and out starts slowly", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in and out halfway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease over a later span", AnimationCurve::EaseInOut(2, 10, 4, 20), 3.0f, 15.0f},
        {"constant holds until the next key", {{0, 1, T::Constant}, {1, 5, T::Constant}}, 0.99f, 1.0f},
        {"constant takes the next key on it", {{0, 1, T::Constant}, {1, 5, T::Constant}}, 1.0f, 5.0f},
        // The middle key's tangent runs through its neighbours: (3 - 0) / 2.
        {"smooth first span", {{0, 0}, {1, 1}, {2, 3}}, 0.5f, 0.3125f},
        {"smooth second span", {{0, 0}, {1, 1}, {2, 3}}, 1.5f, 2.1875f},
        {"free tangents", {{0, 0, T::Free, 0, 2}, {1, 0, T::Free, -2, 0}}, 0.5f, 0.5f},
        {"linear into a smooth end", {{0, 0, T::Linear}, {1, 1, T::Smooth}}, 0.5f, 0.625f},
        {"one key everywhere", {{3, 7}}, 0.0f, 7.0f},
        {"no keys", {}, 1.0f, 0.0f},
    };
    for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.name;
}

// The keys go in out of order, and the second one at time 1 has to win: halfway from 0 to 20 is
// 10, where the replaced key would have given 5.
TEST(AnimationCurveTest, KeysStayInTimeOrderAndAKeyAtTheSameTimeReplacesIt) {
    AnimationCurve c;
    c.AddKey({1, 10, T::Linear});
    c.AddKey({0, 0, T::Linear});
    c.AddKey({1, 20, T::Linear});
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
}

// The start of a span is left out unless the flag asks for it, so spans laid end to end do not
// report an event on their border twice. Times passed in are running times, not wrapped ones: a
// loop folds 2.5 back to 0.5, while a clip that plays once stops at its length.
TEST(AnimationClipTest, EventsMetOnceForEveryPassEvenOverSeveralTurnsOfALoop) {
    AnimationClip loop("spin", true);
    loop.SetCurve("", P::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 360));
    loop.AddEvent(0.25f, "quarter");
    std::vector<const AnimationEvent*> met;
    loop.EventsBetween(0.0f, 3.5f, false, met);
    EXPECT_EQ(met.size(), 4u);  // 0.25, 1.25, 2.25, 3.25
    met.clear();
    loop.EventsBetween(0.25f, 1.0f, false, met);  // the one at the start of the span is behind us
    EXPECT_TRUE(met.empty());
    loop.EventsBetween(0.25f, 1.0f, true, met);
    EXPECT_EQ(met.size(), 1u);
    EXPECT_FLOAT_EQ(loop.ClipTime(2.5f), 0.5f);

    // With no curves, the last event alone sets the length, here 0.5 s, and a span far beyond the
    // end still meets it a single time.
    AnimationClip once("once");
    once.AddEvent(0.5f, "end");
    met.clear();
    once.EventsBetween(0.0f, 100.0f, false, met);
    EXPECT_EQ(met.size(), 1u);
    EXPECT_FLOAT_EQ(once.ClipTime(100.0f), 0.5f);
    EXPECT_FLOAT_EQ(once.length(), 0.5f);
}

// ---- The Animator ------------------------------------------------------------------------------------

// An object with an image, an Animator and children a clip can reach: "Panel" (a group) and "Panel/Title".
class AnimatorTest : public ::testing::Test {
protected:
    // Clip paths are relative to the object with the Animator, so "" is the root itself. The image
    // starts transparent so that a test can tell a fade that has not begun (alpha 0) from one that
    // runs. No controller is set here; each test brings its own.
    void SetUp() override {
        h.Build([&](Scene& s) {
            root = s.CreateGameObject("Fade");
            RectTransform::Of(*root);
            image = root->AddComponent<Image>();
            image->color = vec4(0, 0, 0, 0);
            panel = s.CreateGameObject("Panel", &root->transform());
            RectTransform::Of(*panel)->sizeDelta = vec2(100, 50);
            group = panel->AddComponent<CanvasGroup>();
            title = s.CreateGameObject("Title", &panel->transform());
            animator = root->AddComponent<Animator>();
        });
    }
    std::shared_ptr<AnimationClip> Clip(const std::string& name, bool loop = false) {
        return std::make_shared<AnimationClip>(name, loop);
    }
    // Replaces the controller at once, but its default state is entered only in the next step.
    void Use(std::shared_ptr<AnimatorController> c) { animator->runtimeAnimatorController = std::move(c); }
    // Returns an index into fired rather than a pointer, because a later Listen may grow the
    // vector and move its counters. The callback looks the counter up again through this index
    // each time.
    int Listen(const std::string& function) {
        const int slot = static_cast<int>(fired.size());
        fired.push_back(0);
        animator->AddEventListener(function, [this, slot] { ++fired[static_cast<size_t>(slot)]; });
        return slot;
    }

    // The scene made through h owns the objects and components; the pointers below only refer to
    // them.
    support::Headless h;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    GameObject* title = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
    std::vector<int> fired;
};

TEST_F(AnimatorTest, AFadeOutRunsOnItsTriggerAndItsEndEventFiresOnce) {
    auto fade = Clip("FadeOut");
    fade->SetCurve("", P::ColorA, AnimationCurve::Linear(0, 0, 0.5f, 1));
    fade->AddEvent(0.5f, "NextScene");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Hidden", nullptr);
    c->AddState("FadeOut", fade);
    c->AddTransition("Hidden", "FadeOut").WhenTrigger("FadeOut");
    Use(c);
    const int nextScene = Listen("NextScene");

    // Without the trigger the first state added stays current, and having no clip it leaves the
    // image alone.
    h.Step(10);
    EXPECT_EQ(animator->currentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);

    // The step that takes the transition also plays the new clip for its whole 1/60 s, so alpha is
    // already 1/30 after one frame.
    animator->SetTrigger("FadeOut");
    h.Step();
    EXPECT_EQ(animator->currentStateName(), "FadeOut");
    EXPECT_FALSE(animator->IsTriggerSet("FadeOut"));  // used up by the transition
    EXPECT_NEAR(image->color.a, (1.0f / 60.0f) / 0.5f, 1e-4f);

    // 29 frames into the fade is 0.483 s, just short of the event at 0.5 s. The two seconds after
    // that run far past the end: alpha holds at 1 and the event does not repeat, though
    // normalizedTime goes on counting.
    h.Step(28);
    EXPECT_EQ(fired[nextScene], 0);
    EXPECT_LT(image->color.a, 1.0f);
    h.StepSeconds(2.0f);
    EXPECT_EQ(fired[nextScene], 1);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_GT(animator->normalizedTime(), 1.0f);
}

// Time left over when a clip ends must be carried into the next state within the same frame, or
// events would be lost at low frame rates.
TEST_F(AnimatorTest, LargeFrameStepsMeetEveryEventOncePerPass) {
    auto tick = Clip("Tick", true);
    tick->SetCurve("", P::LocalPositionX, AnimationCurve::Linear(0, 0, 0.1f, 1));
    tick->AddEvent(0.04f, "Tick");
    auto once = Clip("Once");
    // An event at time 0 counts as met on entering the state, and the one at 0.2 s both ends the
    // clip and must fire before the exit.
    once->AddEvent(0.0f, "Begin");
    once->AddEvent(0.1f, "Middle");
    once->AddEvent(0.2f, "End");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Once", once);
    c->AddState("Tick", tick);
    c->AddTransition("Once", "Tick").AtExitTime();
    Use(c);
    const int begin = Listen("Begin"), middle = Listen("Middle"), end = Listen("End"), ticks = Listen("Tick");

    // One frame of 0.25 s plays the whole 0.2 s clip and 0.05 s of the loop after it.
    h.app().Frame(0.25f);
    EXPECT_EQ(fired, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(animator->currentStateName(), "Tick");
    EXPECT_NEAR(animator->stateTime(), 0.05f, 1e-5f);
    // Four frames make 1.0 s in all, of which the first clip took 0.2 s.
    for (int i = 0; i < 3; ++i) h.app().Frame(0.25f);
    // 0.8 s of loop: ticks at 0.04, 0.14, ... 0.74.
    EXPECT_EQ(fired[ticks], 8);
    EXPECT_EQ(fired[begin] + fired[middle] + fired[end], 3);
}

// A trigger stays set until some transition uses it, even across later state changes.
TEST_F(AnimatorTest, StageTriggersSwitchStatesAndATriggerWithoutATransitionWaits) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Mode1", nullptr);
    c->AddState("Mode2", nullptr);
    auto jump = Clip("Jump");
    // The curve moves nothing; it only gives the clip its length of 0.025 s. That is longer than
    // one frame (0.0167 s) and shorter than two, so the state shows for exactly one frame before
    // it exits.
    jump->SetCurve("", P::LocalPositionY, AnimationCurve::Linear(0, 0, 0.025f, 0));
    c->AddState("JumpMapToMap", jump);
    c->AddTransition("Mode1", "Mode2").WhenTrigger("Mode2");
    c->AddTransition("Mode2", "Mode1").WhenTrigger("Mode1");
    c->AddTransition("JumpMapToMap", "Mode1").AtExitTime();
    c->AddAnyStateTransition("JumpMapToMap").WhenTrigger("JumpMapToMap");
    Use(c);
    h.Step();
    EXPECT_EQ(animator->currentStateName(), "Mode1");

    struct Step {
        const char* trigger;
        const char* state;  // after one frame
        // Whether a Mode1 or Mode2 trigger is still waiting after the frame.
        bool stillSet;
    };
    // The rows build on each other. In the third, Mode1 is used up while the older Mode2 still
    // waits; the frame stops in Mode1 instead of going straight on, and the fourth row, which sets
    // nothing, moves on to Mode2.
    const std::vector<Step> steps = {
        {"Mode2", "Mode2", false},
        {"Mode2", "Mode2", true},  // no transition from Mode2 on it: kept for later
        {"Mode1", "Mode1", true},
        {nullptr, "Mode2", false},  // the kept trigger now finds its transition
        {"JumpMapToMap", "JumpMapToMap", false},
        {nullptr, "Mode1", false},  // back at the end of its clip
    };
    for (const Step& s : steps) {
        if (s.trigger) animator->SetTrigger(s.trigger);
        h.Step();
        EXPECT_EQ(animator->currentStateName(), s.state) << (s.trigger ? s.trigger : "(none)");
        EXPECT_EQ(animator->IsTriggerSet("Mode2") || animator->IsTriggerSet("Mode1"), s.stillSet)
            << (s.trigger ? s.trigger : "(none)");
    }
    animator->ResetTrigger("Mode2");
}

// A transition from any state may lead back into the state that is already playing, which starts
// its clip again.
TEST_F(AnimatorTest, AnAnyStateTriggerRestartsItsClipOnAChildPath) {
    auto change = Clip("ChangeSkin");
    change->SetCurve("Panel/Title", P::LocalScaleY, AnimationCurve::Linear(0, 0.5f, 0.3f, 1));
    change->SetCurve("Panel/Title", P::LocalScaleX, AnimationCurve::Linear(0, 0.5f, 0.3f, 1));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", nullptr);
    c->AddState("ChangeSkin", change);
    c->AddAnyStateTransition("ChangeSkin").WhenTrigger("ChangeSkin");
    c->AddTransition("ChangeSkin", "Idle").AtExitTime();
    Use(c);
    h.Step();
    animator->SetTrigger("ChangeSkin");
    // Half of the 0.3 s clip: 0.5 + 0.5 * 0.5 = 0.75.
    h.Step(9);  // 0.15 s in
    EXPECT_NEAR(title->transform().localScale().y, 0.75f, 1e-4f);
    animator->SetTrigger("ChangeSkin");  // again while it plays: from the start
    h.Step();
    // One frame of the clip's 18 after the restart; without one it would be at the tenth frame,
    // about 0.78.
    EXPECT_NEAR(title->transform().localScale().x, 0.5f + 0.5f / 18.0f, 1e-4f);
    h.StepSeconds(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Idle has no clip to write over the scale, so the last values of the finished one remain.
    EXPECT_EQ(title->transform().localScale(), vec3(1.0f));  // left at its end pose
}

// Bools live in the Animator, not in the controller: they can be set with no controller at all and
// keep their value when one arrives. That is why Walking is set back to false before the first
// step with the new one.
TEST_F(AnimatorTest, BoolsSwitchStatesBothWaysAndTheParameterBagStillWorksWithoutAController) {
    animator->SetBool("Walking", true);
    h.Step();
    EXPECT_TRUE(animator->GetBool("Walking"));
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_NEAR(animator->playTime(), 1.0f / 60.0f, 1e-6f);

    auto walk = Clip("Walk", true);
    walk->SetCurve("", P::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 1));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", nullptr);
    c->AddState("Walking", walk);
    c->defaultState = "Idle";
    c->AddTransition("Idle", "Walking").WhenBool("Walking", true);
    c->AddTransition("Walking", "Idle").WhenBool("Walking", false);
    Use(c);
    animator->SetBool("Walking", false);
    h.Step(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("Walking", true);
    h.Step(3);
    EXPECT_EQ(animator->currentStateName(), "Walking");
    EXPECT_TRUE(animator->GetBool("Walking"));  // a bool is never used up
    // All three frames count, the one that switched the state included.
    EXPECT_NEAR(root->transform().localPosition().y, 3.0f / 60.0f, 1e-5f);
    animator->SetBool("Walking", false);
    h.Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // Transitions are still checked at speed 0; only clip time stands still.
    animator->speed = 0.0f;  // frozen: the state may change, its clip does not move
    animator->SetBool("Walking", true);
    h.Step();
    EXPECT_EQ(animator->currentStateName(), "Walking");
    const float y = root->transform().localPosition().y;
    h.Step(5);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, y);
}

// One clip drives several kinds of property on three objects. At 0.25 s the position is -200 +
// 0.25 * 200 = -150 and the height 50 + 0.25 * 100 = 75, while the constant Active curve still
// holds its 0 until 0.5 s.
TEST_F(AnimatorTest, CurvesDriveUiRectsColoursGroupsAndActivity) {
    auto show = Clip("Show");
    show->SetCurve("Panel", P::AnchoredPositionX, AnimationCurve::Linear(0, -200, 1, 0));
    show->SetCurve("Panel", P::SizeY, AnimationCurve::Linear(0, 50, 1, 150));
    show->SetCurve("Panel", P::GroupAlpha, AnimationCurve::Linear(0, 0, 1, 1));
    show->SetCurve("", P::ColorR, AnimationCurve::Linear(0, 0, 1, 1));
    show->SetCurve("Panel/Title", P::Active, {{0, 0, T::Constant}, {0.5f, 1, T::Constant}});
    show->SetCurve("Panel", P::LocalEulerZ, AnimationCurve::Linear(0, -92, 1, -92));
    // A path that matches no child must be passed over without disturbing the other curves.
    show->SetCurve("Missing/Child", P::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1));  // leads nowhere
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Show", show);
    Use(c);

    h.Step(15);  // 0.25 s
    RectTransform* rt = RectTransform::Of(*panel);
    EXPECT_NEAR(rt->anchoredPosition().x, -150.0f, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 75.0f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);
    EXPECT_NEAR(image->color.r, 0.25f, 1e-4f);
    EXPECT_FALSE(title->activeSelf());
    // The angle is read back as it was written, not in another decomposition of the same turn.
    EXPECT_NEAR(panel->transform().localEulerAngles().z, 268.0f, 1e-3f);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(title->activeSelf());
    EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// The loop is 0.2 s long, set by its last event. In 0.95 s the events at 0.1 are met five times
// (0.1, 0.3, ... 0.9) and the one at 0.2 four times (0.2, ... 0.8); stopping between two events
// keeps rounding from changing the counts.
TEST_F(AnimatorTest, AnEventWithoutAListenerIsLoggedOnceAndAThrowingListenerDoesNotStopTheOthers) {
    auto loop = Clip("Loop", true);
    loop->AddEvent(0.1f, "Nobody");
    loop->AddEvent(0.1f, "Throws");
    loop->AddEvent(0.2f, "Counted");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", loop);
    Use(c);
    animator->AddEventListener("Throws", [] { throw std::runtime_error("listener fault"); });
    const int counted = Listen("Counted");
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](Log::Level, const std::string& line) { lines.push_back(line); });
    h.StepSeconds(0.95f);
    // The sink writes into the local lines, so the earlier one has to be back before this test
    // returns.
    Log::SetSink(previous);
    EXPECT_EQ(fired[counted], 4);
    const auto about = [&](const std::string& word) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(word) != std::string::npos; });
    };
    // A missing listener is reported the first time only, but a throwing one at each of its five
    // calls.
    EXPECT_EQ(about("Nobody"), 1);
    EXPECT_EQ(about("listener fault"), 5);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsAgainInItsDefaultState) {
    auto a = std::make_shared<AnimatorController>();
    a->AddState("A1", nullptr);
    a->AddState("A2", nullptr);
    a->defaultState = "A2";
    auto b = std::make_shared<AnimatorController>();
    b->AddState("B1", nullptr);
    Use(a);
    h.Step();
    EXPECT_EQ(animator->currentStateName(), "A2");
    // Play switches at once, without waiting for a step or a transition.
    animator->Play("A1");
    EXPECT_EQ(animator->currentStateName(), "A1");
    animator->Play("nowhere");  // ignored
    EXPECT_EQ(animator->currentStateName(), "A1");
    Use(b);
    EXPECT_EQ(animator->currentStateName(), "");  // until its first step
    h.Step();
    // No defaultState was given, so the first state added is the one it starts in.
    EXPECT_EQ(animator->currentStateName(), "B1");
}

}  // namespace
