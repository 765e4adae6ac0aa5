/*
 * Checks that art for a hidden interface is made before it shows, at the scales it will be drawn
 * at. ArtAheadTest installs a CachingSource as the current sprite source, so textures asked for by
 * ArtAhead::Make or by the canvas end up in one map. The tests walk a hidden panel, then read from
 * that map which pictures were made and at which scales.
 */
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "engine/TextureBudget.h"
#include "engine/ui/ArtAhead.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteSource.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {

// Makes one texture per picture and scale (to a thousandth), as the game's art source does, and
// keeps them; every texture it makes is asked of the budget first.
struct CachingSource : SpriteSource {
    std::map<std::pair<std::string, long>, std::shared_ptr<Texture>> made;
    std::shared_ptr<Texture> GetTexture(Renderer&, const Sprite& sprite, float pixelsPerUnit) override {
        auto key = std::make_pair(sprite.name, std::lround(pixelsPerUnit * 1000));
        // Looked up before the budget is asked: a picture made in an earlier walk must not use up
        // the allowance of this one, or a walk limited to one texture would never get past the
        // first.
        if (auto found = made.find(key); found != made.end()) return found->second;
        if (!TextureBudget::Allow()) return nullptr;
        return made[key] = std::make_shared<ui_test::FakeTexture>(8, 8);
    }
    std::set<long> scalesOf(const std::string& name) const {
        std::set<long> scales;
        for (const auto& [key, texture] : made) {
            if (key.first == name) scales.insert(key.second);
        }
        return scales;
    }
};

class ArtAheadTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        previous_ = SpriteSource::current();
        // The source is a member of this fixture, so TearDown puts the previous one back before it
        // is destroyed.
        SpriteSource::SetCurrent(&source);
    }
    void TearDown() override {
        SpriteSource::SetCurrent(previous_);
        UiFixture::TearDown();
    }

    // A hidden panel: a sheet scaled 1.5 holding a stretched icon and a hidden sliced frame.
    RectTransform& HiddenPanel(Canvas& canvas) {
        auto& panel = Box("Panel", canvas.gameObject(), {0, 0}, {800, 800});
        auto& sheet = Box("Sheet", panel.gameObject(), {0, 0}, {600, 600});
        sheet.transform().SetLocalScale({1.5f, 1.5f, 1});
        auto& icon = Box("Icon", sheet.gameObject(), {0, 0}, {400, 400});
        icon.gameObject().AddComponent<Image>()->SetSprite(Sprite::Named("icon", {100, 100}));
        auto& frame = Box("Frame", sheet.gameObject(), {0, 200}, {300, 100});
        auto* sliced = frame.gameObject().AddComponent<Image>();
        sliced->SetSprite(Sprite::Named("frame", {100, 100}, {30, 30, 30, 30}));
        sliced->type = ImageType::Sliced;
        // The frame is switched off by itself as well, so showing the panel alone does not show
        // it.
        frame.gameObject().SetActive(false);
        panel.gameObject().SetActive(false);
        return panel;
    }

    CachingSource source;

private:
    SpriteSource* previous_ = nullptr;
};

TEST_F(ArtAheadTest, AHiddenPanelsArtIsMadeAtTheScaleItShowsAtSoShowingItMakesNothing) {
    Canvas& canvas = MakeCanvas(540, 960);  // half a pixel per canvas unit
    RectTransform& panel = HiddenPanel(canvas);
    ui_test::RecordingRenderer renderer(540, 960);
    ArtAhead::Make(panel, renderer);
    EXPECT_TRUE(renderer.calls.empty()) << "nothing is drawn";
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(source.scalesOf("icon"), (std::set<long>{3000})) << "0.5 x 1.5, stretched to four times its size";
    EXPECT_EQ(source.scalesOf("frame"), (std::set<long>{750})) << "the hidden part too, sliced at its own scale";

    // Counted before the drawing, so a scale the walk missed would show up as an extra entry.
    std::size_t made = source.made.size();
    panel.gameObject().SetActive(true);
    panel.gameObject().Find("Sheet/Frame")->SetActive(true);
    canvas.DrawOverlay(renderer);
    EXPECT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(source.made.size(), made) << "every texture the first showing draws was made ahead";
}

TEST_F(ArtAheadTest, APartThatGrowsInIsMadeAtTheScaleStepsItPassesThrough) {
    Canvas& canvas = MakeCanvas(540, 960);
    RectTransform& panel = HiddenPanel(canvas);
    ui_test::RecordingRenderer renderer(540, 960);
    ArtAhead::Make(panel, renderer, [](const GameObject& object) { return object.name == "Sheet" ? 0.8f : 1.f; });
    // From 0.8 up in eighths of an octave while below the step of 1: 0.8, 0.872, 0.951, then 1.
    std::set<long> expected;
    // As keys of the map these are 2400, 2617, 2854 and 3000. The next eighth, about 1.037, would
    // pass 1, so the last step is 1 itself.
    for (float scale : {0.8f, 0.8f * std::exp2(0.125f), 0.8f * std::exp2(0.25f), 1.f}) expected.insert(std::lround(3000 * scale));
    EXPECT_EQ(source.scalesOf("icon"), expected);
}

TEST_F(ArtAheadTest, AnOpenBudgetStopsTheWalkAndLaterWalksFinishIt) {
    Canvas& canvas = MakeCanvas(540, 960);
    RectTransform& panel = HiddenPanel(canvas);
    ui_test::RecordingRenderer renderer(540, 960);
    int walks = 0;
    bool skipped = true;
    // The first walk makes one texture and has the other refused, so Close answers true; the
    // second finds the first in the map, makes the other and ends the loop. The limit of 10 stops
    // a walk that never finishes from hanging the test.
    while (skipped && walks < 10) {
        TextureBudget::Open(0);  // one texture a walk
        ArtAhead::Make(panel, renderer);
        skipped = TextureBudget::Close();
        ++walks;
        EXPECT_EQ(source.made.size(), std::min<std::size_t>(walks, 2));
    }
    EXPECT_EQ(walks, 2);
}

}  // namespace
