#pragma once
// The start-up hook of the ads: run once when the application starts, it
// makes the "[AdsManager]" object with the ads manager on it.
namespace engine {
class Scene;
}

namespace TSDK {

class Runner {
public:
    static void Run(engine::Scene& scene);
};

}  // namespace TSDK
