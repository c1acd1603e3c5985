#pragma once
// The busy board the frame benchmarks draw: a camera over the board's 22
// columns, a background, 22 x 14 earth tiles, six each of apples, rocks and
// thorns, a gate and a worm of 12 segments whose bodies are cut by sprite
// masks. Each benchmark keeps the parts it measures.
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/Scene.h"

namespace bench_support {

struct BusyBoardParts {
    bool sky = true;                        // the camera clears to the sky's colour
    float backgroundScale = 40.0f / 15.0f;  // fills the view, as in play; 0: no background
    bool orderedEarth = true;               // the tiles sorted as in play (else all at 0)
    bool pieces = true;                     // apples, rocks and thorns
    bool gate = true;
    bool worm = true;
};

// What a benchmark moves: the worm's segments and the gate (null without one).
struct BusyBoardMovers {
    std::vector<engine::GameObject*> segments;
    engine::GameObject* gate = nullptr;
};

inline engine::GameObject& AddSprite(engine::Scene& scene, const std::string& image, engine::Vector3 at, int order,
                                     engine::GameObject* parent = nullptr,
                                     engine::MaskInteraction mask = engine::MaskInteraction::None) {
    engine::GameObject& o = scene.CreateObject(image, parent);
    o.SetPosition(at);
    auto& s = o.AddComponent<engine::SpriteRenderer>();
    s.image = image;
    s.sortingOrder = order;
    s.maskInteraction = mask;
    return o;
}

inline BusyBoardMovers BuildBusyBoard(engine::Scene& scene, const BusyBoardParts& parts = {}) {
    using engine::GameObject;
    using engine::MaskInteraction;
    BusyBoardMovers movers;
    GameObject& eye = scene.CreateObject("Camera");
    eye.SetPosition({-0.5f, 2, -10});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographicSize = 20;  // 22.5 units across: the board's 22 columns
    if (parts.sky) camera.background = {0.55f, 0.78f, 0.9f, 1};
    if (parts.backgroundScale > 0) {
        GameObject& back = AddSprite(scene, "art/background", {-0.5f, 2, 0}, -100);
        back.SetLocalScale({parts.backgroundScale, parts.backgroundScale, 1});
    }
    for (int y = 30; y < 44; ++y)
        for (int x = 0; x < 22; ++x) {
            const int tile = 1 + (x * 7 + y * 3) % 16;
            const std::string name = std::string("art/earth_") + (tile < 10 ? "0" : "") + std::to_string(tile);
            AddSprite(scene, name, {float(x - 11), float(21 - y), 0}, parts.orderedEarth ? 67 - x - 2 * y : 0);
        }
    if (parts.pieces)
        for (int i = 0; i < 6; ++i) {
            AddSprite(scene, "art/apple", {float(i * 3 - 10), -6, 0}, 0);
            AddSprite(scene, "art/rock", {float(i * 3 - 9), -7, 0}, 0);
            AddSprite(scene, "art/thorn_up", {float(i * 3 - 8), -8, 0}, 0);
        }
    if (parts.gate) movers.gate = &AddSprite(scene, "art/gate", {8, 4, 0}, 0);
    if (parts.worm)
        for (int i = 0; i < 12; ++i) {
            GameObject& segment = scene.CreateObject("Segment");
            segment.SetPosition({float(i - 6), 0, 0});
            segment.AddComponent<engine::SortingGroup>().sortingOrder = 40 - i;
            movers.segments.push_back(&segment);
            GameObject& visual = scene.CreateObject("Visual", &segment);
            if (i == 0) {
                AddSprite(scene, "art/head_normal", segment.Position(), 1, &visual);
            } else if (i == 11) {
                AddSprite(scene, "art/tail", segment.Position(), 1, &visual);
            } else {
                GameObject& mask = scene.CreateObject("Mask", &visual);
                mask.AddComponent<engine::SpriteMask>().image = "art/body_straight";
                AddSprite(scene, "art/body_circle", segment.Position(), 1, &visual, MaskInteraction::VisibleInsideMask);
                AddSprite(scene, "art/body_square", segment.Position(), 2, &visual, MaskInteraction::VisibleInsideMask);
                AddSprite(scene, "art/body_straight", segment.Position(), 3, &visual);
            }
        }
    return movers;
}

}  // namespace bench_support
