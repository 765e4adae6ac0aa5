/*
 * Checks skeletal animation from JSON text to the final corners of an image. The loaded
 * SkeletonData is shared and constant, while each Skeleton holds a pose and each AnimationState
 * holds the playing tracks. Update moves track time and fires completion listeners, Apply writes
 * the pose into a skeleton, and CollectDrawItems turns that pose and the current skin into images
 * to draw. The expected values follow from the keys in the small fixtures written out here.
 */
#include <gtest/gtest.h>

#include "engine/render/skeleton/AnimationState.h"
#include "engine/render/skeleton/Skeleton.h"
#include "skeleton/SkeletonTestSupport.h"

using namespace engine;

namespace {

// One bone with a rotate timeline per curve kind, one slot with colour and attachment keys.
const char* kFixture = R"({
  "name": "fixture",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 30}],
  "slots": [{"name": "hand", "bone": "arm", "color": "ff8000ff", "attachment": "open"}],
  "parts": {"open": {"svg": "a.svg", "width": 10, "height": 10}},
  "skins": {"default": {"attachments": {"hand": {"open": "open", "fist": {"svg": "b.svg", "width": 4, "height": 4}}}},
            "blue": {"colors": {"hand": "0000ffff"}, "attachments": {"hand": {"open": {"svg": "c.svg", "width": 8, "height": 8}}}}},
  "animations": {
    "linear": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 100}]}}},
    "stepped": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 2, "angle": 100}]}}},
    "bezier": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]}, {"time": 2, "angle": 100}]}}},
    "move": {"duration": 1, "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 4, "y": -8}],
                                              "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 0.5}]}},
             "slots": {"hand": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}],
                                "attachment": [{"time": 0, "name": "open"}, {"time": 0.5, "name": "fist"}]}}},
    "empty": {"duration": 0}
  }
})";

std::shared_ptr<const SkeletonData> Fixture() {
    auto data = SkeletonData::LoadFromText(kFixture, "fixture");
    EXPECT_FALSE(data->IsEmpty());
    return data;
}

// A new skeleton for each call starts from the setup pose, so no sample depends on the one before.
float Rotation(const std::shared_ptr<const SkeletonData>& data, const char* animation, float time) {
    Skeleton skeleton(data);
    data->FindAnimation(animation)->Apply(skeleton, time);
    return skeleton.FindBone("arm")->rotation;
}

}  // namespace

TEST(Animation, CurvesInterpolateBetweenKeys) {
    auto data = Fixture();
    struct Case {
        const char* animation;
        float time;
        float expected;  // setup rotation 30 plus the keyed angle
    };
    // Angles are added to the setup rotation: linear at 0.5 of 2 seconds is 30 + 100 * 0.25 = 55.
    // Past the last key the value holds, so 5 seconds still gives 130. A stepped key keeps its own
    // value right up to the next key.
    const Case cases[] = {
        {"linear", 0, 30},     {"linear", 0.5f, 55},   {"linear", 1, 80},    {"linear", 2, 130},  {"linear", 5, 130},
        {"stepped", 0, 30},    {"stepped", 1.99f, 30}, {"stepped", 2, 130},
        {"bezier", 0, 30},     {"bezier", 1, 80},      {"bezier", 2, 130},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Rotation(data, c.animation, c.time), c.expected, 0.05f) << c.animation << " at " << c.time;
    }
    // Ease-in-out is slower than linear near the ends and symmetric about the middle.
    const float early = Rotation(data, "bezier", 0.4f) - 30;
    // At 0.4 seconds linear motion would have added 20 degrees, and the eased curve must lag that
    // by more than 3.
    EXPECT_LT(early, 20 - 3);
    // 1.6 mirrors 0.4 about the middle at 1 second, so the two angles must add up to 100.
    EXPECT_NEAR(Rotation(data, "bezier", 1.6f) - 30, 100 - early, 0.1f);
}

TEST(Animation, TranslateScaleColourAndAttachmentKeys) {
    auto data = Fixture();
    Skeleton skeleton(data);
    // Three quarters of the way through, translation adds (3, -6) to the setup position (10, 0),
    // and scale goes from 1 to 1.75 and from 1 to 0.625. The alpha has dropped from 1 to 0.25.
    // Attachment names do not blend: the key at 0.5 has passed, so "fist" is in place.
    data->FindAnimation("move")->Apply(skeleton, 0.75f);
    const Bone& arm = *skeleton.FindBone("arm");
    EXPECT_FLOAT_EQ(arm.x, 10 + 3);
    EXPECT_FLOAT_EQ(arm.y, -6);
    EXPECT_FLOAT_EQ(arm.scaleX, 1.75f);
    EXPECT_FLOAT_EQ(arm.scaleY, 0.625f);
    const Slot& hand = *skeleton.FindSlot("hand");
    // Colour keys multiply the setup colour (orange), here fading its alpha.
    EXPECT_FLOAT_EQ(hand.color.r, 1);
    EXPECT_NEAR(hand.color.g, 128 / 255.f, 1e-3);
    EXPECT_NEAR(hand.color.a, 0.25f, 1e-3);
    EXPECT_EQ(hand.attachment, "fist");
}

// Completion is counted by loop ends passed, not by updates. Five seconds pass the ends at 2 and
// 4, the next second brings the one at 6, and the jump of 4.5 to about 10.5 passes both 8 and 10,
// which makes five.
TEST(AnimationState, LoopFiresCompletionOncePerLoopWithItsName) {
    auto data = Fixture();
    AnimationState state(data);
    std::vector<std::string> events;
    state.AddCompleteListener([&](const TrackEntry& entry) { events.push_back(entry.name); });
    state.SetAnimation(0, "linear", true);
    for (int frame = 0; frame < 300; ++frame) state.Update(1 / 60.f);  // 5 s of a 2 s loop
    EXPECT_EQ(events, (std::vector<std::string>{"linear", "linear"}));
    state.Update(1.0f);  // crosses 6 s
    EXPECT_EQ(events.size(), 3u);
    // One large step over several loop ends reports each of them.
    state.Update(4.5f);
    EXPECT_EQ(events.size(), 5u);
}

TEST(AnimationState, SingleShotCompletesOnceAndHoldsItsLastPose) {
    auto data = Fixture();
    AnimationState state(data);
    int completions = 0;
    state.AddCompleteListener([&](const TrackEntry&) { ++completions; });
    state.SetAnimation(0, "linear", false);
    state.Update(1.9f);
    EXPECT_EQ(completions, 0);
    // The time goes from 1.9 to 2.1 and passes the end at 2. The following 3 seconds must not
    // report it again.
    state.Update(0.2f);
    state.Update(3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(state.CurrentAnimationName(0), "linear");
    Skeleton skeleton(data);
    // The finished entry stays on its track, so applying it still writes the last key: 30 + 100 =
    // 130.
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 130);
    // A zero-length single shot completes on its first update.
    state.SetAnimation(0, "empty", false);
    // A duration of zero is reached at once, and the second update must not report it again, so
    // the count goes from 1 to 2.
    state.Update(0.01f);
    state.Update(0.01f);
    EXPECT_EQ(completions, 2);
}

// Replacing an entry drops its completion. "linear" was at 1.5 of 2 seconds and would have ended
// during the next 0.6. "move" starts from zero, so it is at 0.6 after that step and passes its end
// at 1 in the one after.
TEST(AnimationState, ReplacedAnimationDoesNotComplete) {
    auto data = Fixture();
    AnimationState state(data);
    std::vector<std::string> events;
    state.AddCompleteListener([&](const TrackEntry& entry) { events.push_back(entry.name); });
    state.SetAnimation(0, "linear", false);
    state.Update(1.5f);
    state.SetAnimation(0, "move", false);  // replaces "linear" before its end
    state.Update(0.6f);                    // "linear" would have ended here
    EXPECT_TRUE(events.empty());
    state.Update(0.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"move"}));
}

TEST(AnimationState, ListenerMayChainTheNextAnimation) {
    auto data = Fixture();
    AnimationState state(data);
    std::vector<std::string> events;
    // The listener changes the tracks while Update is still reporting, so Update must cope with
    // its entry being replaced under it. The name is read before ClearTracks, because the entry
    // may not survive that call.
    state.AddCompleteListener([&](const TrackEntry& entry) {
        events.push_back(entry.name);
        if (entry.name == "move") {
            state.ClearTracks();
            state.SetAnimation(0, "linear", true);
        }
    });
    state.SetAnimation(0, "move", false);
    state.Update(1.0f);
    EXPECT_EQ(state.CurrentAnimationName(0), "linear");
    // The chained animation starts at zero and takes no time from the step that completed the
    // previous one.
    EXPECT_EQ(state.GetCurrent(0)->time, 0);
    // Several loops of the replaced entry in one step stop being reported once it is replaced.
    state.SetAnimation(0, "move", true);
    // 3.5 seconds of a 1-second loop pass three ends. The listener replaces the track at the
    // first, so just one more "move" is added to the one from before.
    state.Update(3.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"move", "move"}));
}

TEST(AnimationState, UnknownAnimationLogsOnceAndKeepsTheTrack) {
    auto data = Fixture();
    AnimationState state(data);
    state.SetAnimation(0, "linear", true);
    state.Update(0.5f);
    // The capture begins right before the failing call, so the single line it holds comes from
    // that call.
    CapturedLog log;
    EXPECT_EQ(state.SetAnimation(0, "no_such_animation", false), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no_such_animation"), std::string::npos);
    EXPECT_EQ(state.CurrentAnimationName(0), "linear");
    // A failed request must leave the running entry alone, including its time, so a wrong name
    // does not restart the animation.
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->time, 0.5f);
}

// Clearing tracks and resetting the pose are separate steps. With no track left, Apply has nothing
// to write and the bones stay where "move" put them at 0.8 seconds, x = 10 + 3.2. SetToSetupPose
// then brings back the bones, the attachment and the slot colour.
TEST(AnimationState, ClearTracksAndSetupPoseRestoreTheBones) {
    auto data = Fixture();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "move", false);
    state.Update(0.8f);
    state.Apply(skeleton);
    ASSERT_NE(skeleton.FindBone("arm")->x, 10);
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.CurrentAnimationName(0), "");
    state.Apply(skeleton);
    EXPECT_NE(skeleton.FindBone("arm")->x, 10);  // clearing alone keeps the last pose
    skeleton.SetToSetupPose();
    const Bone& arm = *skeleton.FindBone("arm");
    EXPECT_FLOAT_EQ(arm.x, 10);
    EXPECT_FLOAT_EQ(arm.y, 0);
    EXPECT_FLOAT_EQ(arm.rotation, 30);
    EXPECT_FLOAT_EQ(arm.scaleX, 1);
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "open");
    EXPECT_FLOAT_EQ(skeleton.FindSlot("hand")->color.a, 1);
}

TEST(Skeleton, SkinSwapsAttachmentsAndColoursUnknownSkinChangesNothing) {
    auto data = Fixture();
    Skeleton skeleton(data);
    std::vector<DrawItem> items;
    skeleton.CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attachment->svg, "a.svg");

    ASSERT_TRUE(skeleton.SetSkin("blue"));
    // The list is emptied before collecting again, so items[0] belongs to the new skin.
    items.clear();
    skeleton.CollectDrawItems(items);
    EXPECT_EQ(items[0].attachment->svg, "c.svg");
    // The skin's colour takes the place of the slot's setup colour. Multiplying orange by blue
    // would give black, with no blue left.
    EXPECT_FLOAT_EQ(items[0].color.b, 1);
    EXPECT_FLOAT_EQ(items[0].color.r, 0);
    // An attachment the skin lacks comes from the default skin.
    skeleton.FindSlot("hand")->attachment = "fist";
    // The blue skin lists just "open" for this slot, so "fist" has to be found in the default
    // skin.
    EXPECT_EQ(skeleton.ResolveAttachment(0, "fist")->svg, "b.svg");
    skeleton.FindSlot("hand")->attachment = "open";

    CapturedLog log;
    EXPECT_FALSE(skeleton.SetSkin("no_such_skin"));
    EXPECT_EQ(log.lines.size(), 1u);
    // A failed change must keep the skin that was set before, not fall back to the default one.
    EXPECT_EQ(skeleton.SkinName(), "blue");
    items.clear();
    skeleton.CollectDrawItems(items);
    EXPECT_EQ(items[0].attachment->svg, "c.svg");
}

TEST(Skeleton, WorldTransformsChainParentsAndPlaceAttachments) {
    // The child sits at x = 10 under a root at (100, 50), turned by 90 degrees and stretched to
    // double along its own x. Scale applies before rotation, so the stretch ends up pointing along
    // the world's y.
    auto data = SkeletonData::LoadFromText(R"({
      "bones": [{"name": "root", "x": 100, "y": 50}, {"name": "child", "parent": "root", "x": 10, "rotation": 90, "scaleX": 2}],
      "slots": [{"name": "s", "bone": "child", "attachment": "a"}],
      "skins": {"default": {"attachments": {"s": {"a": {"svg": "a.svg", "x": 5, "width": 4, "height": 2, "pivotX": 0, "pivotY": 0}}}}}
    })", "chain");
    Skeleton skeleton(data);
    // World transforms are computed by this call from the local values, so it has to come before
    // they are read.
    skeleton.UpdateWorldTransform();
    const Vec2 origin = skeleton.Bones()[1].world.Apply({0, 0});
    EXPECT_NEAR(origin.x, 110, 1e-4);
    EXPECT_NEAR(origin.y, 50, 1e-4);
    // Rotated a quarter turn and doubled along its own x: a local (1, 0) goes up by 2.
    const Vec2 tip = skeleton.Bones()[1].world.Apply({1, 0});
    EXPECT_NEAR(tip.x, 110, 1e-4);
    EXPECT_NEAR(tip.y, 52, 1e-4);
    std::vector<DrawItem> items;
    skeleton.CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    // The image's bottom-left is its pivot, 5 units along the bone (10 in world after scaling).
    const Vec2 corner = items[0].Corner(0, 0);
    EXPECT_NEAR(corner.x, 110, 1e-4);
    EXPECT_NEAR(corner.y, 60, 1e-4);
    // The far corner is (5 + 4, 2) = (9, 2) in the bone's space. Scaling makes it (18, 2), the
    // quarter turn (-2, 18), and the origin at (110, 50) moves it to (108, 68).
    const Vec2 far = items[0].Corner(1, 1);  // + width 4 along the bone, height 2 across it
    EXPECT_NEAR(far.x, 108, 1e-4);
    EXPECT_NEAR(far.y, 68, 1e-4);
}
