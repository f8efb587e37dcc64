/*
 * Checks how the active post-process volumes are folded into one profile. The fixture builds a
 * scene with two volumes that carry contrasting looks, and each test changes weight, priority,
 * activity or profile on them before calling the static BlendActive, which gets no volumes passed
 * in. The expected numbers treat each volume as a step from the result so far towards its own
 * look, starting from neutral.
 */
#include <gtest/gtest.h>

#include "engine/render/PostProcessVolume.h"
#include "support/Headless.h"

using namespace engine;

namespace {

std::shared_ptr<PostProcessProfile> Look(float saturation, float contrast, vec4 filter, float vignette) {
    auto p = std::make_shared<PostProcessProfile>();
    p->colorGrading.enabled = true;
    p->colorGrading.saturation = saturation;
    p->colorGrading.contrast = contrast;
    p->colorGrading.colorFilter = filter;
    p->vignette.enabled = vignette > 0.0f;
    p->vignette.intensity = vignette;
    return p;
}

class PostProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build([&](Scene& s) {
            easy = s.CreateGameObject("easy")->AddComponent<PostProcessVolume>();
            hard = s.CreateGameObject("hard")->AddComponent<PostProcessVolume>();
        });
        easy->profile = Look(20, 10, vec4(1, 0.5f, 0.5f, 1), 0);
        hard->profile = Look(-60, 40, vec4(0.5f, 0.5f, 1, 1), 0.4f);
    }
    support::Headless h;
    PostProcessVolume *easy = nullptr, *hard = nullptr;
};

TEST_F(PostProcessTest, TwoVolumesBlendByWeight) {
    struct Case {
        float easyWeight, hardWeight;
        float saturation, contrast, filterRed, vignette;
    };
    // In the third row easy at full weight gives saturation 20, then hard at half weight moves it
    // to 20 + (-60 - 20) * 0.5 = -20. Red goes from 1 to 0.75 in the same way.
    const std::vector<Case> cases = {
        {1, 0, 20, 10, 1, 0},             // the first look alone
        {0, 1, -60, 40, 0.5f, 0.4f},      // the second alone
        {1, 0.5f, -20, 25, 0.75f, 0.2f},  // halfway from the first to the second
        {0.5f, 0, 10, 5, 1, 0},           // half of a look over neutral
        {0, 0, 0, 0, 1, 0},               // neutral
    };
    for (const Case& c : cases) {
        easy->weight = c.easyWeight;
        hard->weight = c.hardWeight;
        const PostProcessProfile out = PostProcessVolume::BlendActive();
        EXPECT_NEAR(out.colorGrading.saturation, c.saturation, 1e-4f) << c.easyWeight << "/" << c.hardWeight;
        EXPECT_NEAR(out.colorGrading.contrast, c.contrast, 1e-4f);
        EXPECT_NEAR(out.colorGrading.colorFilter.r, c.filterRed, 1e-4f);
        EXPECT_NEAR(out.vignette.intensity, c.vignette, 1e-4f);
    }
}

TEST_F(PostProcessTest, PriorityOrdersTheBlendAndInactiveVolumesCountForNothing) {
    easy->weight = hard->weight = 1.0f;
    // With both weights at 1 the volume blended last replaces the earlier one entirely, so the
    // result shows the order directly.
    easy->priority = 2;  // now blended last: its look wins
    EXPECT_FLOAT_EQ(PostProcessVolume::BlendActive().colorGrading.saturation, 20.0f);
    easy->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::BlendActive().colorGrading.saturation, -60.0f);
    hard->SetEnabled(false);
    EXPECT_FALSE(PostProcessVolume::BlendActive().colorGrading.enabled);
}

TEST_F(PostProcessTest, SwappingTheProfileSwapsTheLook) {
    // Takes hard out of the blend, so that the result can come only from the profile newly given
    // to easy.
    hard->weight = 0.0f;
    auto win = Look(50, 0, vec4(1), 0.3f);
    easy->profile = win;
    const PostProcessProfile out = PostProcessVolume::BlendActive();
    EXPECT_FLOAT_EQ(out.colorGrading.saturation, 50.0f);
    EXPECT_TRUE(out.vignette.enabled);
    EXPECT_FLOAT_EQ(out.vignette.intensity, 0.3f);
}

}  // namespace
