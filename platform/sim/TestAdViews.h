#pragma once
// Draws the desktop stand-ins on the UI canvas: the full-screen test ad (or
// app-open ad) over the game, from the view template "Views/TestAd", and the
// test banner strip from "Views/TestBanner", placed at the top or bottom of
// the screen as wide as the banner's width in points says. Each frame it
// shows what the services hold: the ad's badge, title, countdown, progress
// and close button (which works only when the ad can be closed), and the
// banner while it is loaded and shown. The ad's backdrop takes every
// pointer, so nothing reaches the game under it.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace engine {

class SimServices;
class GameObject;

class TestAdViews : public Component {
public:
    Handle<SimServices> services;

    GameObject* Ad() const { return _ad.Get(); }
    GameObject* Banner() const { return _banner.Get(); }

protected:
    void Start() override;
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
    Handle<GameObject> _ad;
    Handle<GameObject> _banner;
};

}  // namespace engine
