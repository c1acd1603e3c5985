// What the scene draws (sprites, sorting groups, masks, the camera) and what
// it plays (audio sources, the global pause, the headless backend's record).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// The image also names the object, which lets the tests look sprites up by one string. Without a
// parent the object becomes a root of the scene.
SpriteRenderer& AddSprite(Scene& scene, const std::string& image, int order, GameObject* parent = nullptr) {
    auto& sprite = scene.CreateObject(image, parent).AddComponent<SpriteRenderer>();
    sprite.image = image;
    sprite.sortingOrder = order;
    return sprite;
}

// Starts from an empty list each time, so nothing from an earlier build can show up in the result.
DrawList Build(const Scene& scene) {
    DrawList list;
    scene.BuildDrawList(list);
    return list;
}

// Keeps the order of list.sprites, which is the draw order; comparing the names therefore checks
// both which sprites draw and how they are sorted.
Names Images(const DrawList& list) {
    Names out;
    for (const auto& s : list.sprites) out.push_back(s.image);
    return out;
}

// Returns a pointer into the list, or null when the image is not there. The list must outlive the
// pointer and stay unchanged, so pass a named list and not the result of Build directly.
const SpriteItem* FindSprite(const DrawList& list, const std::string& image) {
    for (const auto& s : list.sprites)
        if (s.image == image) return &s;
    return nullptr;
}

}  // namespace

// ---- Sprites ------------------------------------------------------------------

TEST(DrawList, ASpriteCarriesItsImageTintFlipsOrderAndWorldPlacement) {
    Scene scene;
    GameObject& board = scene.CreateObject("Board");
    board.SetLocalPosition({10, 0, 0});
    board.SetLocalEulerZ(90);
    board.SetLocalScale({2, 2, 1});
    SpriteRenderer& sprite = AddSprite(scene, "art/apple", 7, &board);
    sprite.Object().SetLocalPosition({1, 0, 3});
    sprite.Object().SetLocalScale({-1, 0.5f, 1});
    sprite.color = {1, 0.5f, 0.25f, 0.75f};
    sprite.flipX = true;
    sprite.maskInteraction = MaskInteraction::VisibleOutsideMask;

    const DrawList list = Build(scene);
    ASSERT_EQ(list.sprites.size(), 1u);
    const SpriteItem& item = list.sprites[0];
    EXPECT_EQ(item.image, "art/apple");
    EXPECT_EQ(item.tint, (Color{1, 0.5f, 0.25f, 0.75f}));
    // The flip stays a flag of its own and is not folded into the scale, which is already negative
    // through the object's -1.
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
    // Outside any sorting group, the sprite's own order goes into groupOrder and group is 0.
    EXPECT_EQ(item.sort.groupOrder, 7);
    EXPECT_EQ(item.sort.group, 0u);
    EXPECT_EQ(item.maskInteraction, MaskInteraction::VisibleOutsideMask);
    // The local offset (1, 0, 3) is scaled by the board to (2, 0, 3), turned by 90 degrees to (0,
    // 2, 3) and moved by (10, 0, 0) to (10, 2, 3). The rotation goes through floating point, hence
    // the tolerance.
    EXPECT_NEAR(item.position.x, 10, 1e-5);
    EXPECT_NEAR(item.position.y, 2, 1e-5);
    EXPECT_NEAR(item.position.z, 3, 1e-5);
    EXPECT_FLOAT_EQ(item.rotation, 90);
    // Scales multiply along the parents: -1 * 2 = -2 and 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(item.scale.x, -2);
    EXPECT_FLOAT_EQ(item.scale.y, 1);
    EXPECT_TRUE(item.masks.empty());
}

TEST(DrawList, OnlyActiveEnabledSpritesWithAnImageDraw) {
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> change;
        bool draws;
    };
    const Case cases[] = {
        {"as made", [](SpriteRenderer&) {}, true},
        {"no image", [](SpriteRenderer& s) { s.image.clear(); }, false},
        {"disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }, false},
        {"object inactive", [](SpriteRenderer& s) { s.Object().SetActive(false); }, false},
        {"parent inactive", [](SpriteRenderer& s) { s.Object().Parent()->SetActive(false); }, false},
        {"off and on again", [](SpriteRenderer& s) {
             // The two switches are independent: after the object is active again the component is
             // still disabled, and only the last call makes the sprite drawable.
             s.Object().SetActive(false);
             s.SetEnabled(false);
             s.Object().SetActive(true);
             s.SetEnabled(true);
         }, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        SpriteRenderer& sprite = AddSprite(scene, "art/rock", 0, &scene.CreateObject("Parent"));
        // A second sprite that no case touches shows that the list was built and that hiding one
        // sprite leaves the others alone.
        AddSprite(scene, "art/other", 0);
        c.change(sprite);
        const Names expected = c.draws ? Names{"art/rock", "art/other"} : Names{"art/other"};
        EXPECT_EQ(Images(Build(scene)), expected) << c.what;
    }
}

// ---- Sorting ------------------------------------------------------------------

TEST(DrawList, SortingOrderAndSortingGroupsSortSubtreesAsOneUnit) {
    // bg(0)  G:group(5){ g_hi(100)  H:group(-200){ h1(1) h2(0) }  g_lo(-100) }  mid(50)  top(10)  tie(5)
    struct Scenery {
        // Members are initialised in this order: the scene has to exist before its objects, G
        // before its child H, and both before their groups. Reordering them would use references
        // that are not yet bound.
        Scene scene;
        GameObject& g = scene.CreateObject("G");
        GameObject& h = scene.CreateObject("H", &g);
        SortingGroup& groupG = g.AddComponent<SortingGroup>();
        SortingGroup& groupH = h.AddComponent<SortingGroup>();
        Scenery() {
            // G was created first, so bg is moved ahead of it among the roots. g_hi is moved ahead
            // of H in the same way below, which gives the hierarchy drawn above.
            AddSprite(scene, "bg", 0).Object().SetSiblingIndex(0);
            groupG.sortingOrder = 5;
            groupH.sortingOrder = -200;
            AddSprite(scene, "g_hi", 100, &g).Object().SetSiblingIndex(0);
            AddSprite(scene, "h1", 1, &h);
            AddSprite(scene, "h2", 0, &h);
            AddSprite(scene, "g_lo", -100, &g);
            AddSprite(scene, "mid", 50);
            AddSprite(scene, "top", 10);
            AddSprite(scene, "tie", 5);  // ties with G: hierarchy order decides
        }
    };
    struct Case {
        const char* what;
        std::function<void(Scenery&)> change;
        Names expected;
    };
    // As built, the roots sort as bg 0, G 5, tie 5, top 10, mid 50. G's place is filled by H at
    // -200, g_lo at -100 and g_hi at 100, and H's by h2 at 0 and h1 at 1. With G's group disabled,
    // its children join the roots: H -200, g_lo -100, bg 0, tie 5, top 10, mid 50, g_hi 100.
    const Case cases[] = {
        {"as built", [](Scenery&) {}, {"bg", "h2", "h1", "g_lo", "g_hi", "tie", "top", "mid"}},
        {"a sprite on the group's own object sorts inside it",
         [](Scenery& s) {
             auto& own = s.g.AddComponent<SpriteRenderer>();
             own.image = "g_own";
             own.sortingOrder = 1000;  // its order only counts inside the group
         },
         {"bg", "h2", "h1", "g_lo", "g_hi", "g_own", "tie", "top", "mid"}},
        {"outer group disabled: its sprites sort one by one, the inner group still as one",
         [](Scenery& s) { s.groupG.SetEnabled(false); },
         {"h2", "h1", "g_lo", "bg", "tie", "top", "mid", "g_hi"}},
        {"outer group moved above everything", [](Scenery& s) { s.groupG.sortingOrder = 60; },
         {"bg", "tie", "top", "mid", "h2", "h1", "g_lo", "g_hi"}},
        {"outer group inactive", [](Scenery& s) { s.g.SetActive(false); }, {"bg", "tie", "top", "mid"}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the changes are not undone.
        Scenery s;
        c.change(s);
        const DrawList list = Build(s.scene);
        EXPECT_EQ(Images(list), c.expected) << c.what;
    }

    Scenery s;
    const DrawList list = Build(s.scene);
    const SpriteItem *h1 = FindSprite(list, "h1"), *gHi = FindSprite(list, "g_hi"), *bg = FindSprite(list, "bg");
    ASSERT_TRUE(h1 && gHi && bg);
    // For h1, inside H inside G, groupOrder is G's 5 and orderInGroup its own 1. H's -200 appears
    // in neither field, only in where h1 stands in the list.
    EXPECT_EQ(h1->sort.groupOrder, 5) << "the outermost group's order";
    EXPECT_EQ(h1->sort.orderInGroup, 1);
    EXPECT_NE(h1->sort.group, 0u);
    EXPECT_EQ(h1->sort.group, gHi->sort.group) << "one outermost group";
    EXPECT_EQ(bg->sort.group, 0u);
    EXPECT_EQ(bg->sort.orderInGroup, 0);
}

// ---- Masks --------------------------------------------------------------------

TEST(DrawList, MasksCutTheMaskedSpritesOfTheirOwnScopeOnly) {
    Scene scene;
    // Returns the mask so that a case can disable it or hide its object after it is made; the
    // object carries the image's name.
    auto addMask = [&](const std::string& image, GameObject* parent, Vector3 at) -> SpriteMask& {
        GameObject& o = scene.CreateObject(image, parent);
        o.SetLocalPosition(at);
        auto& mask = o.AddComponent<SpriteMask>();
        mask.image = image;
        return mask;
    };
    addMask("m0", nullptr, {1, 1, 0});
    AddSprite(scene, "inside", 0).maskInteraction = MaskInteraction::VisibleInsideMask;
    AddSprite(scene, "outside", 1).maskInteraction = MaskInteraction::VisibleOutsideMask;
    AddSprite(scene, "plain", 2);
    GameObject& g = scene.CreateObject("G");
    g.AddComponent<SortingGroup>().sortingOrder = 3;
    addMask("m1", &g, {0, 0, 0});
    addMask("", &g, {0, 0, 0});                    // no image: no mask
    addMask("disabled", &g, {0, 0, 0}).SetEnabled(false);
    addMask("hidden", &g, {0, 0, 0}).Object().SetActive(false);
    AddSprite(scene, "g_inside", 0, &g).maskInteraction = MaskInteraction::VisibleInsideMask;
    GameObject& h = scene.CreateObject("H", &g);
    h.AddComponent<SortingGroup>();
    AddSprite(scene, "h_inside", 0, &h).maskInteraction = MaskInteraction::VisibleInsideMask;

    const DrawList list = Build(scene);
    // Only m0 and m1 count. The mask without an image, the disabled one and the hidden one take no
    // place in the list, so they do not shift the indices that sprites use.
    ASSERT_EQ(list.masks.size(), 2u);
    EXPECT_EQ(list.masks[0].image, "m0");
    EXPECT_EQ(list.masks[0].scope, 0u);
    EXPECT_EQ(list.masks[0].position, (Vector3{1, 1, 0}));
    EXPECT_EQ(list.masks[1].image, "m1");
    EXPECT_EQ(Images(list), (Names{"inside", "outside", "plain", "g_inside", "h_inside"})) << "masks are not drawn";

    struct Case {
        const char* sprite;
        std::vector<std::uint32_t> masks;
    };
    // The numbers are indices into list.masks: 0 is m0 at the root, 1 is m1 in G. A sprite visible
    // outside the mask refers to it just as one visible inside does; \"plain\" sits in the same
    // scope but does not interact with masks, so it has none.
    const Case cases[] = {
        {"inside", {0}}, {"outside", {0}}, {"plain", {}}, {"g_inside", {1}},
        {"h_inside", {}},  // its scope is the inner group, which has no mask
    };
    for (const Case& c : cases) {
        const SpriteItem* item = FindSprite(list, c.sprite);
        ASSERT_NE(item, nullptr) << c.sprite;
        EXPECT_EQ(item->masks, c.masks) << c.sprite;
    }
    // A mask's scope and a sprite's group use the same ids, with 0 for the root.
    EXPECT_EQ(list.masks[1].scope, FindSprite(list, "g_inside")->sort.group) << "the group it sits in";
}

// ---- Camera and frame ---------------------------------------------------------

TEST(DrawList, TheCameraViewIsTheFirstActiveEnabledCamera) {
    struct Case {
        const char* what;
        bool firstEnabled, firstActive, second;
        // Also tells which camera is expected: 7 is the first one's size and 11 the second's.
        float expectedSize;  // 0: no camera
    };
    const Case cases[] = {
        {"the first one", true, true, true, 7},
        {"the first disabled", false, true, true, 11},
        {"the first inactive", true, false, true, 11},
        {"none left", false, true, false, 0},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& a = scene.CreateObject("CamA");
        a.SetLocalPosition({3, 4, -10});
        auto& first = a.AddComponent<Camera>();
        first.orthographicSize = 7;
        first.background = {0.1f, 0.2f, 0.3f, 1};
        first.SetEnabled(c.firstEnabled);
        a.SetActive(c.firstActive);
        if (c.second) scene.CreateObject("CamB").AddComponent<Camera>().orthographicSize = 11;

        const DrawList list = Build(scene);
        EXPECT_EQ(list.camera.present, c.expectedSize != 0) << c.what;
        // Only the first camera is given a position and a background, so these are compared only
        // when it is the one chosen.
        if (c.expectedSize == 7) {
            EXPECT_EQ(list.camera.position, (Vector3{3, 4, -10})) << c.what;
            EXPECT_EQ(list.camera.background, (Color{0.1f, 0.2f, 0.3f, 1})) << c.what;
        }
        if (c.expectedSize != 0) {
            EXPECT_EQ(list.camera.orthographicSize, c.expectedSize) << c.what;
        }
    }
}

TEST(DrawList, EachFrameHandsTheBackendTheSpritesThenTheCanvas) {
    struct Recording : DrawBackend {
        std::vector<DrawList> frames;
        // Copies the list, so that frames can be compared after later ones have been drawn. The
        // backend is declared before the scene and so outlives it.
        void Draw(const DrawList& list) override { frames.push_back(list); }
    } backend;
    Scene scene;
    FixedStepDriver driver(scene);
    SpriteRenderer& sprite = AddSprite(scene, "art/worm", 0);
    // Adds one item per call. A list carried over between frames would hold two in the second
    // frame, where the test expects one.
    scene.SetCanvasBuilder([](DrawList& list) { list.canvas.push_back({"ui/button", "", {0, 0}, {100, 50}, {}, 0, {}, 0, {}}); });
    scene.SetDrawBackend(&backend);
    driver.Step();
    sprite.Object().SetLocalPosition({2, 0, 0});
    driver.Step();
    // With no backend set, the third step must still run, and it adds no frame to the recording.
    scene.SetDrawBackend(nullptr);
    driver.Step();
    ASSERT_EQ(backend.frames.size(), 2u);
    EXPECT_EQ(Images(backend.frames[0]), Names{"art/worm"});
    ASSERT_EQ(backend.frames[0].canvas.size(), 1u);
    EXPECT_EQ(backend.frames[0].canvas[0].image, "ui/button");
    ASSERT_EQ(backend.frames[1].sprites.size(), 1u);
    EXPECT_EQ(backend.frames[1].sprites[0].position.x, 2) << "built anew each frame";
    EXPECT_EQ(backend.frames[1].canvas.size(), 1u);
}

// ---- Audio --------------------------------------------------------------------

namespace {
// The driver, the backend reference and the source all come from the scene, so the scene has to
// stay the first member: it is made before them and destroyed after them.
struct AudioFixture {
    Scene scene;
    FixedStepDriver driver{scene};
    HeadlessAudioBackend& backend = scene.GetAudio().Headless();
    AudioSource& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();

    using Kind = HeadlessAudioBackend::EventKind;
    // Reduces the record to its kinds in the order they happened, so one comparison catches
    // missing, extra and swapped events.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const auto& e : backend.Events()) out.push_back(e.kind);
        return out;
    }
};
using Kind = AudioFixture::Kind;
}  // namespace

TEST(Audio, PlayRecordsTheClipAndItsSettingsAndStopEndsIt) {
    AudioFixture f;
    f.source.clip = "sfx/drop";
    f.source.volume = 0.4f;
    f.source.loop = true;
    // A clip alone does not start the source. The two frames also move the clock off zero, so the
    // recorded start is 2/60 s and not a default 0.
    f.driver.Step(2);
    EXPECT_FALSE(f.source.IsPlaying());
    f.source.Play();
    EXPECT_TRUE(f.source.IsPlaying());
    const auto plays = f.backend.Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].settings.clip, "sfx/drop");
    EXPECT_FLOAT_EQ(plays[0].settings.volume, 0.4f);
    EXPECT_TRUE(plays[0].settings.loop);
    EXPECT_FALSE(plays[0].settings.mute);
    EXPECT_DOUBLE_EQ(plays[0].time, 2.0 / 60.0);
    f.driver.Step(30);
    EXPECT_TRUE(f.source.IsPlaying()) << "a loop goes on";
    f.source.Stop();
    // The second Stop finds nothing playing and must record nothing: the events below hold a
    // single Stop.
    f.source.Stop();
    EXPECT_FALSE(f.source.IsPlaying());
    EXPECT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST(Audio, VolumeMuteAndLoopChangesReachAPlayingVoiceOncePerFrame) {
    AudioFixture f;
    f.source.clip = "music/theme";
    f.source.loop = true;
    f.source.Play();
    f.driver.Step();
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> change;
        bool sent;
    };
    // The cases share one source and run in this order. \"The same volume again\" sends nothing
    // only because the case before it has already set 0.25, and the fourth case undoes the mute of
    // the third.
    const Case cases[] = {
        {"volume", [](AudioSource& s) { s.volume = 0.25f; }, true},
        {"the same volume again", [](AudioSource& s) { s.volume = 0.25f; }, false},
        {"mute", [](AudioSource& s) { s.mute = true; }, true},
        {"volume and unmute together", [](AudioSource& s) { s.volume = 1.0f; s.mute = false; }, true},
        {"nothing", [](AudioSource&) {}, false},
    };
    for (const Case& c : cases) {
        f.backend.ClearEvents();
        c.change(f.source);
        // Two frames, so that a change sent again on every frame would show up as two events.
        f.driver.Step(2);
        const auto& events = f.backend.Events();
        ASSERT_EQ(events.size(), c.sent ? 1u : 0u) << c.what;
        if (!c.sent) continue;
        EXPECT_EQ(events[0].kind, Kind::Change) << c.what;
        EXPECT_FLOAT_EQ(events[0].settings.volume, f.source.volume) << c.what;
        EXPECT_EQ(events[0].settings.mute, f.source.mute) << c.what;
    }
    // Turning the loop off lets the clip end (its length is unknown here).
    f.source.loop = false;
    // The first frame only passes on the change; the clip, no longer looping, is over by the next
    // one.
    f.driver.Step();
    EXPECT_EQ(f.backend.Events().back().kind, Kind::Change);
    EXPECT_FALSE(f.backend.Events().back().settings.loop);
    f.driver.Step();
    EXPECT_FALSE(f.source.IsPlaying());
}

TEST(Audio, AClipPlaysForItsLengthInRealTimeOrLoops) {
    struct Case {
        const char* what;
        double length;  // < 0: unknown
        bool loop;
        float timeScale;
        int lastFramePlaying;  // frames after Play still playing; -1: plays on
    };
    // At 60 frames a second, 0.1 s is six frames: after frame 5 about 0.083 s have played, and
    // frame 6 ends the clip, so 5 is the last frame still playing. With an unknown length the clip
    // is already over at frame 1, which gives 0.
    const Case cases[] = {
        {"0.1 s", 0.1, false, 1, 5},
        {"0.1 s, game time frozen: audio runs on", 0.1, false, 0, 5},
        {"0.1 s, looping", 0.1, true, 1, -1},
        {"unknown length ends by the next frame", -1, false, 1, 0},
        {"unknown length, looping", -1, true, 1, -1},
    };
    for (const Case& c : cases) {
        AudioFixture f;
        // A negative length is never handed to the backend, which leaves the clip's length unknown
        // to it.
        if (c.length >= 0) f.backend.SetClipLength("sfx/clip", c.length);
        f.scene.GetTime().SetTimeScale(c.timeScale);
        f.source.clip = "sfx/clip";
        f.source.loop = c.loop;
        // Play starts at frame 3, so a length measured from the start of the scene instead of from
        // Play would end too early.
        f.driver.Step(3);
        f.source.Play();
        // Stays -1 if the source is still playing after all 60 frames, which is what the looping
        // cases expect.
        int last = -1;
        for (int frame = 1; frame <= 60; ++frame) {
            f.driver.Step();
            if (!f.source.IsPlaying()) {
                last = frame - 1;
                break;
            }
        }
        EXPECT_EQ(last, c.lastFramePlaying) << c.what;
    }
}

TEST(Audio, PlayRestartsAPlayingSourceFromTheBeginning) {
    AudioFixture f;
    f.backend.SetClipLength("sfx/bounce", 0.1);
    f.source.clip = "sfx/bounce";
    f.source.Play();
    // The first Play alone would end at frame 6. Restarted at frame 4, the clip runs to frame 10:
    // the five steps after the restart reach frame 9, still playing, and one more ends it.
    f.driver.Step(4);
    f.source.Play();  // 4 frames in: restarts
    f.driver.Step(5);
    EXPECT_TRUE(f.source.IsPlaying()) << "would have ended 0.1 s after the first Play";
    f.driver.Step();
    EXPECT_FALSE(f.source.IsPlaying());
    const auto plays = f.backend.Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].voice, plays[1].voice) << "the same voice, started over";
    EXPECT_DOUBLE_EQ(plays[1].time, 4.0 / 60.0);
    EXPECT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Play, Kind::Play})) << "no Stop in between";
}

TEST(Audio, TheGlobalPauseHoldsPlayingSourcesAndThoseStartedDuringIt) {
    AudioFixture f;
    f.backend.SetClipLength("sfx/long", 0.1);
    f.source.clip = "sfx/long";
    auto& late = f.scene.CreateObject("Late").AddComponent<AudioSource>();
    late.clip = "sfx/short";  // unknown length: over by the next frame when not held
    f.source.Play();
    // Three of the clip's six frames play before the pause. The 40 held frames do not count, the
    // two after it make five, and the last step makes six and ends the clip.
    f.driver.Step(3);
    f.scene.GetAudio().SetPaused(true);
    EXPECT_TRUE(f.scene.GetAudio().Paused());
    EXPECT_TRUE(f.backend.Paused());
    f.driver.Step(30);
    // Started during the pause, the source must report that it is playing although it has not
    // advanced. Ten frames would otherwise be more than enough to end a clip of unknown length.
    late.Play();
    f.driver.Step(10);
    EXPECT_TRUE(f.source.IsPlaying()) << "held, still playing";
    EXPECT_TRUE(late.IsPlaying()) << "started held";
    f.scene.GetAudio().SetPaused(false);
    EXPECT_FALSE(f.backend.Paused());
    f.driver.Step(2);
    EXPECT_FALSE(late.IsPlaying());
    EXPECT_TRUE(f.source.IsPlaying()) << "0.05 s of its 0.1 s played so far";
    f.driver.Step();
    EXPECT_FALSE(f.source.IsPlaying());
    const auto plays = f.backend.Plays();
    // Two plays in all: the end of the pause resumes the held voices and does not record them as
    // started again.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].settings.clip, "sfx/short");
}

TEST(Audio, TheSourceFollowsItsObjectAndComponentState) {
    struct Case {
        const char* what;
        std::function<void(AudioFixture&)> act;
        std::vector<Kind> events;  // after the first Play
        bool playing;
    };
    const Case cases[] = {
        {"object deactivated stops it", [](AudioFixture& f) { f.source.Object().SetActive(false); },
         {Kind::Play, Kind::Stop}, false},
        {"and activating does not bring it back",
         [](AudioFixture& f) {
             f.source.Object().SetActive(false);
             f.source.Object().SetActive(true);
         },
         {Kind::Play, Kind::Stop}, false},
        {"disabled stops it", [](AudioFixture& f) { f.source.SetEnabled(false); }, {Kind::Play, Kind::Stop},
         false},
        {"destroyed stops it", [](AudioFixture& f) { f.source.DestroySelf(); }, {Kind::Play, Kind::Stop}, false},
        {"Play while disabled is refused",
         [](AudioFixture& f) {
             f.source.SetEnabled(false);
             f.source.Play();
         },
         {Kind::Play, Kind::Stop}, false},
    };
    for (const Case& c : cases) {
        AudioFixture f;
        // One case destroys the source, after which f.source must not be used. The handle can be
        // tested first, so the state is read only while the component is still there.
        Handle<AudioSource> ref = f.source;
        f.source.clip = "music/theme";
        f.source.loop = true;
        f.source.Play();
        // Emptied before each act, so the warning looked for after the loop can only come from the
        // last case.
        Log::Clear();
        c.act(f);
        // Gives a late stop or an unwanted restart a few frames to show up in the record.
        f.driver.Step(3);
        // The list begins with the Play made before the act. The refused Play in the last case
        // adds nothing to it.
        EXPECT_EQ(f.Kinds(), c.events) << c.what;
        if (ref) {
            EXPECT_EQ(ref->IsPlaying(), c.playing) << c.what;
        }
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Speaker' can not play")) << "the last case warns";

    // playOnAwake: plays when the source becomes active and enabled.
    AudioFixture f;
    GameObject& holder = f.scene.CreateObject("Jingle");
    // Inactive while it is set up, so that the clip and playOnAwake are in place before the source
    // first becomes active.
    holder.SetActive(false);
    auto& jingle = holder.AddComponent<AudioSource>();
    jingle.clip = "sfx/jingle";
    jingle.playOnAwake = true;
    EXPECT_TRUE(f.backend.Plays().empty());
    // No frame is stepped between this and the checks, so the clip has to start within the
    // activation itself.
    holder.SetActive(true);
    ASSERT_EQ(f.backend.Plays().size(), 1u);
    EXPECT_EQ(f.backend.Plays()[0].settings.clip, "sfx/jingle");
    EXPECT_TRUE(jingle.IsPlaying());
}
