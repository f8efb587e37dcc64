/*
 * Checks the frame loop from outside: which callbacks run and in what order, how many fixed steps
 * a frame owes, and what pausing or changing speed does to them. Components in a headless scene
 * write their callbacks into the shared list g_calls, the app is moved on by frames of a given
 * length, and the list is compared with the one expected. Tests clear the list where earlier calls
 * would mix with what is measured. Build replaces the scene before it, whose objects then log
 * their Destroy calls. Pacing, random numbers and simulation speed are also tested on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/PhaseTimes.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulationPace.h"
#include "engine/core/Time.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Shared by all recording components, so the order of entries is the order of calls across
// objects. It outlives the scenes, and entries stay until a test clears them.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".Fixed"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".Late"); }
    void OnGUI() override { g_calls.push_back(tag + ".GUI"); }
    void OnDestroy() override { g_calls.push_back(tag + ".Destroy"); }
};

class Thrower : public Component {
public:
    void Update() override { throw Error("boom"); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    // The scene of the previous test may have logged its Destroy calls while it was torn down.
    void SetUp() override { g_calls.clear(); }
    support::Headless h;
};

TEST_F(FrameLoopTest, OneFrameRunsTheStepsInOrderAndStartPrecedesTheFirstFixedStep) {
    h.Build([](Scene& s) {
        auto* a = s.CreateGameObject("a")->AddComponent<Recorder>();
        a->tag = "a";  // set by the builder before Awake
        auto* b = s.CreateGameObject("b")->AddComponent<Recorder>();
        b->tag = "b";
    });
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    g_calls.clear();
    // One fixed step is 0.02 s, so this frame owes exactly one and each callback appears once.
    h.app().Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Fixed", "b.Fixed", "a.Update", "b.Update",
                                                 "a.Late", "b.Late", "a.GUI", "b.GUI"}));
}

TEST_F(FrameLoopTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) errors.push_back(line);
    });
    h.Build([](Scene& s) {
        // Built first, so its Update throws before the recorder's turn comes; r.Update in the list
        // shows that the loop went on to the next component.
        s.CreateGameObject("t")->AddComponent<Thrower>();
        s.CreateGameObject("r")->AddComponent<Recorder>();
    });
    h.Step();
    // Put back before the first check, as the sink holds a reference to the local errors and a
    // failed ASSERT returns from the test.
    Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
}

struct PacingCase {
    float frame;
    int frames;
    std::vector<int> steps;
};

TEST(FramePacerTest, FixedStepsPerFrame) {
    // What a frame leaves over is carried on. With frames of 1/60 s the sum is 0.0167 at first,
    // too short for a step of 0.02; then 0.0333 gives one and leaves 0.0133, and so on until the
    // sixth uses it all up, so the seventh gives none again. Of the 2 s stall 0.333 s remains,
    // which holds 16 whole steps.
    const std::vector<PacingCase> cases = {
        {1.0f / 60.0f, 7, {0, 1, 1, 1, 1, 1, 0}},  // 0.0167 s frames: five steps in six frames
        {1.0f / 30.0f, 3, {1, 2, 2}},              // 0.0333 s frames
        {2.0f, 1, {16}},                           // a stall is clamped to 1/3 s
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        std::vector<int> got;
        for (int i = 0; i < c.frames; ++i) {
            pacer.Advance(c.frame);
            got.push_back(pacer.steps());
        }
        EXPECT_EQ(got, c.steps) << "frame time " << c.frame;
    }
}

TEST(FramePacerTest, SixtyFramesOfASixtiethMakeFiftySteps) {
    FramePacer pacer;
    int total = 0;
    for (int i = 0; i < 60; ++i) {
        pacer.Advance(1.0f / 60.0f);
        total += pacer.steps();
    }
    // 60/60 s divided by 0.02 s is 50; sixty rounded sixtieths must not lose or gain a step.
    EXPECT_EQ(total, 50);
}

// Two systems that log their fixed-step phase.
class TriggerLog : public SceneSystem {
public:
    explicit TriggerLog(Scene&) {}
    void AfterFixedUpdate(Scene&) override { g_calls.push_back("triggers"); }
};
// Asks for the navigation phase, while TriggerLog keeps the default one, so the phase and not the
// creation order has to decide which runs first.
class NavigationLog : public SceneSystem {
public:
    explicit NavigationLog(Scene&) {}
    FixedPhase fixedPhase() const override { return FixedPhase::Navigation; }
    void AfterFixedUpdate(Scene&) override { g_calls.push_back("navigation"); }
};

TEST_F(FrameLoopTest, AFixedStepMovesAgentsBeforeTriggersWhicheverSystemCameFirst) {
    h.Build([](Scene& s) {
        s.System<TriggerLog>();
        s.System<NavigationLog>();
        s.CreateGameObject("a")->AddComponent<Recorder>()->tag = "a";
    });
    h.app().Frame(0.0f);  // Start, no fixed step
    g_calls.clear();
    h.app().Frame(0.04f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Fixed", "navigation", "triggers", "a.Fixed", "navigation",
                                                 "triggers", "a.Update", "a.Late", "a.GUI"}));
}

// Unmeasured, the phases take no time at all, and the frames and steps are counted as ever.
TEST_F(FrameLoopTest, PhaseTimesCountTheFramesAndFixedStepsTheyCover) {
    h.Build([](Scene& s) { s.CreateGameObject("a")->AddComponent<Recorder>(); });
    for (const bool measured : {true, false}) {
        SCOPED_TRACE(measured ? "measured" : "unmeasured");
        h.app().loop().measurePhases = measured;
        // Has to drop the time left over as well as the counts. The 0.01 s from the first round
        // would turn the second into 0.03 and 0.06 s, which is 1 + 3 = 4 steps, not 3.
        h.app().loop().Reset();
        for (float seconds : {0.02f, 0.05f, 0.0f}) h.app().Frame(seconds);
        const PhaseTimes& total = h.app().loop().totalTimes();
        EXPECT_EQ(total.frames, 3);
        EXPECT_EQ(total.fixedSteps, 3);  // 1 + 2 (0.01 left over) + 0
        EXPECT_EQ(h.app().loop().lastFrameTimes().frames, 1);
        EXPECT_EQ(h.app().loop().lastFrameTimes().fixedSteps, 0);
        double all = 0.0;
        // Each entry pairs a name with a pointer to a member of PhaseTimes, so the sum covers the
        // phases that the type itself lists.
        for (const auto& [name, seconds] : PhaseTimes::Phases()) {
            EXPECT_GE(total.*seconds, 0.0) << name;
            all += total.*seconds;
        }
        if (measured)
            EXPECT_GT(all, 0.0);
        else
            EXPECT_EQ(all, 0.0);
        h.app().loop().Reset();
        EXPECT_EQ(h.app().loop().totalTimes().frames, 0);
    }
}

TEST_F(FrameLoopTest, DestroyRemovesAtTheEndOfTheFrameAndRefsTurnNull) {
    GameObject* victim = nullptr;
    GameObject* child = nullptr;
    h.Build([&](Scene& s) {
        victim = s.CreateGameObject("victim");
        victim->AddComponent<Recorder>()->tag = "v";
        child = s.CreateGameObject("child", &victim->transform());
    });
    // Refs notice when their object is gone; the raw pointers must not be followed after the frame
    // that removes it.
    Ref<GameObject> ref(victim);
    Ref<Recorder> comp(victim->GetComponent<Recorder>());
    Ref<GameObject> childRef(child);
    h.Step();
    g_calls.clear();
    Destroy(victim);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(h.Find("victim"), victim);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // The child was not passed to Destroy itself: it goes with its parent.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(h.Find("victim"), nullptr);
    EXPECT_EQ(g_calls.back(), "v.Destroy");
}

class SwitchOnAndDestroy : public Component {
public:
    GameObject* target = nullptr;
    // Acts once and in Update, after the frame's starts: the target wakes and waits to start in
    // the next frame, but is removed at the end of this one.
    void Update() override {
        if (!target) return;
        target->SetActive(true);
        Destroy(target);
        target = nullptr;
    }
};

// An object switched on and destroyed in one frame, after that frame's starts, leaves nothing behind in the
// start queue, its transform included (the sanitized build sees a freed one read).
TEST_F(FrameLoopTest, AnObjectSwitchedOnAndDestroyedBeforeItStartsIsNeverStarted) {
    h.Build([&](Scene& s) {
        GameObject* early = s.CreateGameObject("early");
        early->SetActive(false);
        early->AddComponent<Recorder>()->tag = "e";
        s.CreateGameObject("switch")->AddComponent<SwitchOnAndDestroy>()->target = early;
    });
    h.Step();
    EXPECT_EQ(h.Find("early"), nullptr);
    h.scene().CreateGameObject("late")->AddComponent<Recorder>()->tag = "l";
    h.Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "e.Start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "l.Start"), 1);
}

TEST_F(FrameLoopTest, DelayedDestroyWaitsItsTime) {
    GameObject* o = nullptr;
    h.Build([&](Scene& s) { o = s.CreateGameObject("o"); });
    Ref<GameObject> ref(o);
    Destroy(o, 0.5f);
    h.StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    h.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

class Counter : public Component {
public:
    int resumes = 0;
    bool finished = false;
    // Adds to the count before each wait, so the start makes it 1 and each later frame adds 1,
    // until the frame after the n-th wait sets finished.
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            ++resumes;
            co_await NextFrame{};
        }
        finished = true;
    }
    Routine Wait() {
        co_await WaitForSeconds{0.5f};
        finished = true;
    }
    Routine Outer() {
        // Goes on in the same frame in which the inner routine ends. With Count(2) the count is 1
        // at the start, 2 after one frame and 102 after two.
        co_await Count(2);
        resumes += 100;
    }
};

TEST_F(FrameLoopTest, RoutinesResumeOncePerFrameAndEndWithTheirComponent) {
    Counter* c = nullptr;
    h.Build([&](Scene& s) { c = s.CreateGameObject("c")->AddComponent<Counter>(); });
    c->StartRoutine(c->Count(1000));
    EXPECT_EQ(c->resumes, 1);  // runs to its first co_await at once
    h.Step(5);
    EXPECT_EQ(c->resumes, 6);
    Destroy(&c->gameObject());
    // c must not be used from here on, as its object is removed at the end of this frame.
    h.Step(1);  // the last frame still resumes it
    h.Step(3);
    SUCCEED();  // the routine frame was freed with its component (checked under sanitizers)
}

TEST_F(FrameLoopTest, RoutineWaitsAndNests) {
    Counter* c = nullptr;
    h.Build([&](Scene& s) { c = s.CreateGameObject("c")->AddComponent<Counter>(); });
    c->StartRoutine(c->Wait());
    h.StepSeconds(0.45f);
    EXPECT_FALSE(c->finished);
    h.StepSeconds(0.1f);
    EXPECT_TRUE(c->finished);

    c->finished = false;
    c->resumes = 0;
    c->StartRoutine(c->Outer());
    EXPECT_EQ(c->resumes, 1);
    h.Step(1);
    EXPECT_EQ(c->resumes, 2);
    h.Step(1);
    EXPECT_EQ(c->resumes, 102);
    EXPECT_EQ(c->runningRoutines(), 0u);
}

TEST_F(FrameLoopTest, RepeatedCallFirstAfterOneSecondThenEverySecond) {
    Component* c = nullptr;
    h.Build([&](Scene& s) { c = s.CreateGameObject("c")->AddComponent<Recorder>(); });
    std::vector<float> at;
    c->InvokeRepeating(
        "tick", [&] { at.push_back(Time::time()); }, 1.0f, 1.0f);
    h.StepSeconds(3.5f);
    ASSERT_EQ(at.size(), 3u);
    // A call runs in the first frame at or after its due time, so each may be late by up to one
    // frame of 1/60 s. The allowance does not grow with i, so lateness must not add up from call
    // to call.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 1.0f + static_cast<float>(i), 1.0f / 60.0f + 1e-4f);
    c->CancelInvoke();
    h.StepSeconds(2.0f);
    EXPECT_EQ(at.size(), 3u);
}

TEST(RandomTest, TheSameSeedGivesTheSameDrawsAndCosmeticDrawsDoNotShiftThem) {
    auto draw = [](bool cosmetic) {
        Random::InitState(42);
        std::vector<float> out;
        for (int i = 0; i < 100; ++i) {
            // Comes from a generator of its own; if it shared the state, the draws after it would
            // differ.
            if (cosmetic) CosmeticRandom::value();
            out.push_back(Random::value());
            out.push_back(static_cast<float>(Random::Range(0, 7)));
        }
        return out;
    };
    const auto a = draw(false);
    EXPECT_EQ(a, draw(false));
    EXPECT_EQ(a, draw(true));
    Random::InitState(43);
    EXPECT_NE(Random::value(), a[0]);
}

TEST(RandomTest, ValueStaysInTheUnitIntervalAndRangesInBounds) {
    RandomSource r(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The upper bound is left out, so -3 to 3 can come up, while value() may reach 1. An empty
        // range such as 5 to 5 gives its lower bound.
        const int k = r.Range(-3, 4);
        ASSERT_GE(k, -3);
        ASSERT_LT(k, 4);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST_F(FrameLoopTest, InstantiateRunsAwakeAfterTheTemplateIsBuiltAndSceneLoadIsDeferred) {
    Prefab prefab{"thing", [](Scene& s, Transform* parent) {
                      auto* o = s.CreateGameObject("thing", parent);
                      // The tag is set after AddComponent returns, and the log still shows
                      // p.Awake: Awake waits until the template's builder has returned.
                      o->AddComponent<Recorder>()->tag = "p";
                      return o;
                  }};
    SceneManager::Register("Other", [](Scene& s) { s.CreateGameObject("other"); });
    h.Build([](Scene&) {});
    auto* o = Instantiate(prefab, vec3(1, 0, 2), math::Euler(0, 90, 0));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake"}));
    EXPECT_FLOAT_EQ(o->transform().position().x, 1.0f);
    // Takes effect in the next frame, so the running scene stays whole until then, and o is gone
    // after the step.
    SceneManager::LoadScene("Other");
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    h.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    EXPECT_NE(h.Find("other"), nullptr);
}

// A component on an inactive object has its Awake when the object becomes active, however it does, and
// one that became active while a template was built wakes at the build's end, before the template's own.
TEST_F(FrameLoopTest, ComponentsOfAnInactiveObjectAwakeWhenItBecomesActive) {
    struct Objects {
        GameObject* sleeper;
        GameObject* parent;
        GameObject* child;
    };
    // Builds a prefab that runs the given action in the middle of its own build, after its
    // recorder has been added; an empty function is skipped.
    const auto templateThat = [](std::function<void()> during) {
        return Prefab{"thing", [during](Scene& s, Transform* parent) {
                          auto* o = s.CreateGameObject("thing", parent);
                          o->AddComponent<Recorder>()->tag = "t";
                          if (during) during();
                          return o;
                      }};
    };
    struct Case {
        const char* name;
        // Gets the objects as an argument, because the scene they belong to is built anew for each
        // case, after the table.
        std::function<void(const Objects&)> act;
        std::vector<std::string> awakened;
    };
    const std::vector<Case> cases{
        {"switched on", [](const Objects& o) { o.sleeper->SetActive(true); }, {"e.Awake"}},
        {"its parent switched on", [](const Objects& o) { o.parent->SetActive(true); }, {"p.Awake", "c.Awake"}},
        {"moved from under an inactive parent",
         [](const Objects& o) { o.child->transform().SetParent(nullptr, false); },
         {"c.Awake"}},
        {"switched on while a template builds",
         [&](const Objects& o) { Instantiate(templateThat([&] { o.sleeper->SetActive(true); })); },
         {"e.Awake", "t.Awake"}},
        {"its parent switched on while a template builds",
         [&](const Objects& o) { Instantiate(templateThat([&] { o.parent->SetActive(true); })); },
         {"p.Awake", "c.Awake", "t.Awake"}},
        {"a template built meanwhile", [&](const Objects&) { Instantiate(templateThat(nullptr)); }, {"t.Awake"}},
        {"switched on and off again while a template builds",
         [&](const Objects& o) {
             // Waking waits for the end of the build and goes by the object's state then; it is
             // off again, so it does not wake.
             Instantiate(templateThat([&] {
                 o.sleeper->SetActive(true);
                 o.sleeper->SetActive(false);
             }));
         },
         {"t.Awake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects o{};
        h.Build([&](Scene& s) {
            o.sleeper = s.CreateGameObject("sleeper");
            o.sleeper->SetActive(false);
            o.sleeper->AddComponent<Recorder>()->tag = "e";
            o.parent = s.CreateGameObject("parent");
            o.parent->SetActive(false);
            o.parent->AddComponent<Recorder>()->tag = "p";
            o.child = s.CreateGameObject("child", &o.parent->transform());
            o.child->AddComponent<Recorder>()->tag = "c";
        });
        std::erase_if(g_calls, [](const std::string& call) { return call.ends_with(".Destroy"); });  // the last scene
        EXPECT_TRUE(g_calls.empty());                                                                // all asleep
        c.act(o);
        EXPECT_EQ(g_calls, c.awakened);
        g_calls.clear();
    }
}

// A component built on a hidden object wakes once, when its object is first switched on, and those
// switched on together wake in the order they joined, however many others stay hidden meanwhile.
TEST_F(FrameLoopTest, HiddenComponentsWakeOnceWhenTheirObjectIsFirstSwitchedOn) {
    class Revealer : public Component {
    public:
        Ref<GameObject> reveal;
        // Switches another object on while this one is still waking, so the component shown that
        // way must wake within the same SetActive call, right after this one.
        void Awake() override {
            g_calls.push_back("revealer.Awake");
            if (GameObject* o = reveal.get()) o->SetActive(true);
        }
    };
    GameObject *parent = nullptr, *lone = nullptr, *revealed = nullptr, *revealing = nullptr;
    h.Build([&](Scene& s) {
        parent = s.CreateGameObject("parent");
        parent->SetActive(false);
        parent->AddComponent<Recorder>()->tag = "parent";
        GameObject* child = s.CreateGameObject("child", &parent->transform());
        child->AddComponent<Recorder>()->tag = "child";
        // Added after the child's component, yet expected before it: both components of the parent
        // wake before the child's.
        parent->AddComponent<Recorder>()->tag = "parent2";
        lone = s.CreateGameObject("lone");
        lone->SetActive(false);
        lone->AddComponent<Recorder>()->tag = "lone";
        revealed = s.CreateGameObject("revealed");
        revealed->SetActive(false);
        revealed->AddComponent<Recorder>()->tag = "revealed";
        revealing = s.CreateGameObject("revealing");
        revealing->SetActive(false);
        revealing->AddComponent<Revealer>()->reveal = revealed;
        // These stay hidden throughout, so a stray hidden.Awake in a step shows that too much was
        // woken.
        for (int i = 0; i < 40; ++i) {
            GameObject* hidden = s.CreateGameObject("hidden");
            hidden->SetActive(false);
            hidden->AddComponent<Recorder>()->tag = "hidden";
        }
    });
    EXPECT_TRUE(g_calls.empty());
    // Switching the parent off and on again expects no calls, as Awake runs once in a component's
    // life.
    const struct {
        GameObject** object;
        bool active;
        std::vector<std::string> calls;
    } steps[] = {
        {&parent, true, {"parent.Awake", "parent2.Awake", "child.Awake"}},
        {&parent, false, {}},
        {&parent, true, {}},
        {&revealing, true, {"revealer.Awake", "revealed.Awake"}},
        {&lone, true, {"lone.Awake"}},
    };
    for (const auto& step : steps) {
        g_calls.clear();
        (*step.object)->SetActive(step.active);
        EXPECT_EQ(g_calls, step.calls) << (*step.object)->name << (step.active ? " on" : " off");
    }
}

// Each step calls its listeners in creation order, whatever order they became able to hear in: a
// component enabled late starts in its place, a routine started late resumes in its place, and one
// enabled by an earlier component's Start still starts in the same frame.
TEST_F(FrameLoopTest, StepsKeepCreationOrderWhateverOrderComponentsJoinedIn) {
    class Enabler : public Component {
    public:
        Component* target = nullptr;
        // b comes after e in creation order, so the round of starts has not passed its place yet
        // and can still take it in.
        void Start() override {
            g_calls.push_back("e.Start");
            target->SetEnabled(true);
        }
    };
    class Resumer : public Component {
    public:
        std::string tag;
        Routine Say() {
            for (;;) {
                // Waits before it logs, so that StartRoutine, which runs to the first wait at
                // once, leaves nothing in the list.
                co_await NextFrame{};
                g_calls.push_back(tag + ".Resume");
            }
        }
    };
    Recorder* late = nullptr;
    Recorder* enabled = nullptr;
    Resumer* first = nullptr;
    Resumer* second = nullptr;
    h.Build([&](Scene& s) {
        late = s.CreateGameObject("a")->AddComponent<Recorder>();
        late->tag = "a";
        // First in creation order but enabled after the build, so it joins behind e and c and must
        // still start before them.
        late->SetEnabled(false);
        auto* enabler = s.CreateGameObject("e")->AddComponent<Enabler>();
        enabled = s.CreateGameObject("b")->AddComponent<Recorder>();
        enabled->tag = "b";
        enabled->SetEnabled(false);
        enabler->target = enabled;
        auto* c = s.CreateGameObject("c")->AddComponent<Recorder>();
        c->tag = "c";
        first = s.CreateGameObject("r1")->AddComponent<Resumer>();
        first->tag = "r1";
        second = s.CreateGameObject("r2")->AddComponent<Resumer>();
        second->tag = "r2";
    });
    late->SetEnabled(true);
    g_calls.clear();
    h.Step();
    const std::vector<std::string> starts(g_calls.begin(), g_calls.begin() + 4);
    EXPECT_EQ(starts, (std::vector<std::string>{"a.Start", "e.Start", "b.Start", "c.Start"}));
    // Started in reverse on purpose; r1 still has to resume before r2.
    second->StartRoutine(second->Say());
    first->StartRoutine(first->Say());
    g_calls.clear();
    // The second frame of 1/60 s brings the sum to 0.0333 s, so this one has a fixed step and each
    // recorder logs Fixed once.
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "c.Update",
                                                 "r1.Resume", "r2.Resume", "a.Late", "b.Late", "c.Late", "a.GUI",
                                                 "b.GUI", "c.GUI"}));
}

// Removing most of a crowd leaves the rest hearing in order, and nothing of the removed.
TEST_F(FrameLoopTest, TheSurvivorsOfManyRemovalsKeepTheirOrder) {
    std::vector<Recorder*> all;
    h.Build([&](Scene& s) {
        for (int i = 0; i < 300; ++i) {
            auto* r = s.CreateGameObject("r" + std::to_string(i))->AddComponent<Recorder>();
            r->tag = std::to_string(i);
            all.push_back(r);
        }
    });
    h.Step();
    // Tells which objects are left. The pointers in all dangle once their object is removed, so
    // the Ref is looked at before one is followed.
    std::vector<Ref<Recorder>> refs(all.begin(), all.end());
    // Round 0 removes the even numbers that are no multiple of 4, 75 of them, and round 1 the 150
    // odd ones. Round 2 picks the even ones again and finds them gone, which leaves the 75
    // multiples of 4.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < all.size(); ++i)
            if (refs[i] && i % 4 != 0 && (i + static_cast<size_t>(round)) % 2 == 0) Destroy(&all[i]->gameObject());
        h.Step();
    }
    g_calls.clear();
    h.Step();
    std::vector<std::string> updates, expected;
    for (const std::string& call : g_calls)
        if (call.ends_with(".Update")) updates.push_back(call);
    for (size_t i = 0; i < all.size(); ++i)
        if (refs[i]) expected.push_back(std::to_string(i) + ".Update");
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(expected.size(), 75u);
    EXPECT_EQ(h.scene().objectCount(), 75u);
    EXPECT_EQ(h.scene().FindObjectsOfType<Recorder>().size(), 75u);
}

TEST_F(FrameLoopTest, DontDestroyOnLoadKeepsAnObjectAcrossLoads) {
    GameObject* keeper = nullptr;
    SceneManager::Register("Other", [](Scene&) {});
    h.Build([&](Scene& s) {
        keeper = s.CreateGameObject("keeper");
        keeper->AddComponent<Recorder>();
    });
    Ref<GameObject> ref(keeper);
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("Other");
    g_calls.clear();
    // The load has happened by the end of the first frame, so the second runs in the new scene.
    h.Step(2);
    EXPECT_TRUE(ref);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
}

// Pauses the simulation in the Update of the given simulated frame.
class Pauser : public Component {
public:
    int atFrame = 0;
    int frames = 0;
    void Update() override {
        if (++frames == atFrame) SimulationPace::SetPaused(true);
    }
};

TEST(SimulationPaceTest, SimulatedFramesOwedPerPresentedFrame) {
    struct Case {
        float speed;
        bool paused;
        std::vector<int> due;
    };
    const std::vector<Case> cases = {
        {0.5f, false, {0, 1, 0, 1, 0, 1}},  // every other presented frame
        {1.0f, false, {1, 1, 1, 1, 1, 1}}, {2.0f, false, {2, 2, 2, 2, 2, 2}},
        {4.0f, false, {4, 4, 4, 4, 4, 4}}, {4.0f, true, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The pace is shared by the whole process and carries part frames on: at speed 0.5 two
        // presented frames add up to one simulated frame, so the first owes 0 and the second 1. A
        // fraction left by one case would shift the next.
        SimulationPace::Reset();
        SimulationPace::SetSpeed(c.speed);
        SimulationPace::SetPaused(c.paused);
        std::vector<int> got;
        for (size_t i = 0; i < c.due.size(); ++i) got.push_back(SimulationPace::TakeDue());
        EXPECT_EQ(got, c.due) << "x" << c.speed << (c.paused ? " paused" : "");
    }
    SimulationPace::Reset();
}

TEST(SimulationPaceTest, ASpeedOutOfRangeIsRefusedAndTheOldOneStays) {
    SimulationPace::Reset();
    SimulationPace::SetSpeed(2.0f);
    // Every ordered comparison with NaN is false, so a range check has to be written in a way that
    // refuses it too.
    for (float bad : {0.0f, -1.0f, 17.0f, NAN, INFINITY}) {
        EXPECT_THROW(SimulationPace::SetSpeed(bad), Error) << bad;
        EXPECT_EQ(SimulationPace::speed(), 2.0f);
    }
    SimulationPace::Reset();
}

class HeldFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        h.app().loop().renderHook = [this] { ++renders; };
        h.Build([this](Scene& s) {
            auto* ui = s.CreateGameObject("ui");
            ui->keepsRunning = true;
            // Under an object that keeps running is kept running too.
            s.CreateGameObject("button", &ui->transform())->AddComponent<Recorder>()->tag = "u";
            s.CreateGameObject("piece")->AddComponent<Recorder>()->tag = "s";
            scene = &s;
        });
        // Gets the first Start calls and one fixed step over with, so the tests begin with a
        // settled scene and no time left over.
        h.app().Frame(0.02f);
        g_calls.clear();
        renders = 0;
    }
    void TearDown() override { SimulationPace::Reset(); }

    support::Headless h;
    Scene* scene = nullptr;
    int renders = 0;
};

TEST_F(HeldFrameTest, WhilePausedOnlyWhatKeepsRunningRunsAndTheClocksStandStill) {
    SimulationPace::SetPaused(true);
    const double time = Time::timeAsDouble(), fixedTime = Time::fixedTime();
    const int64_t frame = Time::frameCount(), simulated = h.app().loop().simulatedFrames();
    int invoked = 0, resumed = 0;
    // A call due at once and a routine, one on each side.
    scene->Find("piece")->GetComponent<Recorder>()->Invoke(
        "due", [&] { ++invoked; }, 0.0f);
    // The counter goes in as a parameter, which is copied into the routine's frame. A capture
    // would live in the temporary lambda, gone after this statement while the routine still runs.
    scene->Find("button")->GetComponent<Recorder>()->StartRoutine([](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    }(&resumed));
    // Made during the pause: only the one that keeps running starts.
    scene->CreateGameObject("late ui", &scene->Find("ui")->transform())->AddComponent<Recorder>()->tag = "lu";
    scene->CreateGameObject("late piece")->AddComponent<Recorder>()->tag = "ls";
    g_calls.clear();

    // Returns how many frames were simulated: none, though the callbacks of what keeps running are
    // called. FixedUpdate is missing for them too, as it belongs to the simulated time that stands
    // still.
    EXPECT_EQ(h.app().Frame(0.02f), 0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"lu.Start", "u.Update", "lu.Update", "u.Late", "lu.Late", "u.GUI", "lu.GUI"}));
    for (int i = 0; i < 58; ++i) h.app().Frame(0.02f);
    EXPECT_EQ(Time::timeAsDouble(), time);
    EXPECT_EQ(Time::fixedTime(), fixedTime);
    EXPECT_EQ(Time::frameCount(), frame + 59);
    EXPECT_EQ(h.app().loop().simulatedFrames(), simulated);
    EXPECT_EQ(invoked, 0);
    EXPECT_GE(resumed, 59);
    EXPECT_EQ(renders, 59) << "a paused match is still drawn";

    SimulationPace::SetPaused(false);
    g_calls.clear();
    EXPECT_EQ(h.app().Frame(0.02f), 1);
    // The late piece starts now and the due call runs now; creation order holds again, with the
    // held ones back in their places.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ls.Start", "u.Fixed", "s.Fixed", "lu.Fixed", "ls.Fixed", "u.Update",
                                                 "s.Update", "lu.Update", "ls.Update", "u.Late", "s.Late", "lu.Late",
                                                 "ls.Late", "u.GUI", "s.GUI", "lu.GUI", "ls.GUI"}));
    EXPECT_EQ(invoked, 1);
    // The 59 paused frames are not made up for: the clock moves on by this one frame.
    EXPECT_FLOAT_EQ(static_cast<float>(Time::timeAsDouble() - time), 0.02f);
}

TEST_F(HeldFrameTest, FasterSpeedsRunWholeFramesAndDrawOnlyTheLast) {
    struct Case {
        float speed;
        int presented;
        int simulated;  // in all
        int renders;
    };
    // At half speed the frames that simulate nothing are still drawn; at speed 4 four are
    // simulated for each one drawn, 16 in all.
    const std::vector<Case> cases = {
        {0.5f, 4, 2, 4},
        {1.0f, 4, 4, 4},
        {2.0f, 4, 8, 4},
        {4.0f, 4, 16, 4},
    };
    for (const Case& c : cases) {
        SimulationPace::Reset();
        SimulationPace::SetSpeed(c.speed);
        renders = 0;
        // The clock adds up the float frame time widened to double, hence double{0.02f} below:
        // 0.02 itself would be off by about 7e-9 after 16 frames, more than the tolerance of 1e-9.
        const double time = Time::timeAsDouble(), fixedTime = Time::fixedTime();
        const int64_t simulated = h.app().loop().simulatedFrames();
        for (int i = 0; i < c.presented; ++i) h.app().Frame(0.02f);
        EXPECT_EQ(h.app().loop().simulatedFrames() - simulated, c.simulated) << "x" << c.speed;
        // Every simulated frame has the whole frame time and its fixed step.
        EXPECT_NEAR(Time::timeAsDouble() - time, double{0.02f} * c.simulated, 1e-9) << "x" << c.speed;
        EXPECT_NEAR(Time::fixedTime() - fixedTime, 0.02 * c.simulated, 1e-5) << "x" << c.speed;
        EXPECT_EQ(renders, c.renders) << "x" << c.speed;
    }
}

TEST_F(HeldFrameTest, APauseCutsThePresentedFrameShortAndItIsStillDrawn) {
    scene->CreateGameObject("pauser")->AddComponent<Pauser>()->atFrame = 2;
    SimulationPace::SetSpeed(4.0f);
    renders = 0;
    // Speed 4 owes four frames, but the pause in the second one's Update ends the round after it;
    // the other two are not simulated.
    EXPECT_EQ(h.app().Frame(0.02f), 2);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(h.app().Frame(0.02f), 0);
    EXPECT_EQ(renders, 2);
}

}  // namespace
