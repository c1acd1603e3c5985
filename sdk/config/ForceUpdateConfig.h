#pragma once
// Where the update popup sends the player, and the versions it compares
// (only the Android store address is read by the game).
#include <string>
#include <vector>

#include "sdk/config/TesselConfig.h"

class ForceUpdateConfig : public TesselConfig {
public:
    std::string f_core_popupUpdate_url_store_android;
    std::string f_core_popupUpdate_url_store_ios;
    std::string f_core_popupUpdate_minVersion_android;
    std::string f_core_popupUpdate_minVersion_ios;
    std::string f_core_popupUpdate_targetVersion_android;
    std::string f_core_popupUpdate_targetVersion_ios;

    std::vector<Field> Fields() override {
        return {
            {"f_core_popupUpdate_url_store_android", &f_core_popupUpdate_url_store_android},
            {"f_core_popupUpdate_url_store_ios", &f_core_popupUpdate_url_store_ios},
            {"f_core_popupUpdate_minVersion_android", &f_core_popupUpdate_minVersion_android},
            {"f_core_popupUpdate_minVersion_ios", &f_core_popupUpdate_minVersion_ios},
            {"f_core_popupUpdate_targetVersion_android", &f_core_popupUpdate_targetVersion_android},
            {"f_core_popupUpdate_targetVersion_ios", &f_core_popupUpdate_targetVersion_ios},
        };
    }
};
