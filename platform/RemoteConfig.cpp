/*
 * Keeps the current service in an atomic pointer, not owned, so threads can read it during a swap.
 */
#include "platform/RemoteConfig.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<RemoteConfigService*> g_current{nullptr};
}

RemoteConfigService* RemoteConfigService::Current() { return g_current.load(); }
void RemoteConfigService::SetCurrent(RemoteConfigService* service) { g_current = service; }

}  // namespace engine
