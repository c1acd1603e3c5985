// The settings file, through the store's public load path: the file as found
// in the data folder, then a write and a second start on what was written.
#include <fstream>

#include "FuzzSupport.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::Scratch() / "settings";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // files set aside by the last run too
    std::filesystem::create_directories(folder);
    const auto file = folder / "settings.json";
    {
        const std::string_view text = fuzz::Text(data, size);
        std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    {
        engine::Settings settings(file);
        settings.GetInt("UnlockLevel0");
        settings.GetFloat("Volume");
        settings.GetString("Name");
        settings.HasKey("FirstPlay");
        settings.SetInt("FirstPlay", 1);
        settings.SetFloat("Volume", 0.5f);
    }
    engine::Settings again(file);
    again.GetInt("FirstPlay");
    again.GetFloat("Volume");
    return 0;
}
