#pragma once
// The ads sample screen as a view: the template "Views/AdTesting" with its
// label and four buttons wired to an AdTesting component.
namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace TSDK {

class AdTesting;

// Makes the screen in `scene`; nullptr (with a warning) when the template cannot be made.
AdTesting* ShowAdTestingView(engine::Scene& scene);

}  // namespace TSDK
