/*
 * Creates the ads manager's object in the scene it is given.
 */
#include "sdk/ads/Runner.h"

#include "sdk/ads/AdsManager.h"

namespace TSDK {

void Runner::Run(engine::Scene& scene) { scene.CreateObject("[AdsManager]").AddComponent<Ads::AdsManager>(); }

}  // namespace TSDK
