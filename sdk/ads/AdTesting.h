#pragma once
// The ads sample screen: one text label and four buttons that call the ads
// manager and write their progress into the label.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace TSDK {

class AdTesting : public engine::Component {
public:
    // The label's text, and who shows it (set by the screen's view).
    const std::string& Label() const { return _label; }
    std::function<void(const std::string&)> OnLabelChanged;

    // The four buttons.
    void ShowBanner();  // "Show Banner"
    void HideBanner();  // "Hide Banner"
    void ShowInter();   // "Begin Inter", then "Success Inter" or "Failed Inter"
    void ShowReward();  // "Begin Reward", then "Success Reward" or "Failed Reward"

private:
    void SetLabel(const std::string& text);
    std::string _label;
};

}  // namespace TSDK
