/*
 * Converts the hint table between its JSON form and one list of moves per level. Loading goes
 * through a Reader, which logs each problem and remembers that one occurred, so parsing can go on
 * past a bad entry and still answer false at the end. Saving runs the other way, from ToJson
 * through the shared text layout to the file writer.
 */
#include "game/pieces/LevelData.h"

#include <nlohmann/json.hpp>

#include "game/pieces/LevelDataJson.h"
#include "platform/Log.h"

using nlohmann::json;
using namespace level_data_json;

// ---- Hint table ----

bool TUVHintInfoSystem::LoadFromResource(const std::string& name) { return LoadAsset(*this, name); }

bool TUVHintInfoSystem::FromJson(const json& document, const std::string& origin) {
    // Cleared before anything is checked, so a document without a usable list leaves an empty
    // table, not the previous one.
    HintInfos.clear();
    Reader reader(origin);
    const json* hints = TopList(reader, document, "HintInfos");
    if (!hints) return false;
    for (std::size_t level = 0; level < hints->size(); ++level) {
        const json& entry = (*hints)[level];
        const std::string path = At("HintInfos", level);
        HintInfo& hint = HintInfos.emplace_back();  // the level keeps its number even when bad
        if (!reader.ExpectObject(entry, path)) continue;
        engine::JsonFields fields = reader.Fields(entry, path);
        const json* moves = reader.ArrayMember(fields, path, "InputList");
        // Must come after InputList has been read, since a field counts as unknown when nothing
        // asked for it.
        reader.WarnUnknown(fields, path);
        if (!moves) continue;
        // The loop runs on after a bad move so that every bad move of the level is logged, not
        // just the first.
        bool whole = true;
        for (std::size_t i = 0; i < moves->size(); ++i) {
            const auto input = reader.Move((*moves)[i], At(path + ".InputList", i));
            if (input)
                hint.InputList.push_back(*input);
            else
                whole = false;
        }
        if (!whole) hint.InputList.clear();  // a shortened solution would mislead: none at all
    }
    return reader.ok();
}

json TUVHintInfoSystem::ToJson() const {
    json hints = json::array();
    for (const HintInfo& hint : HintInfos) {
        json moves = json::array();
        for (EnumInput input : hint.InputList) moves.push_back(EnumInputName(input));
        hints.push_back({{"InputList", std::move(moves)}});
    }
    return {{"HintInfos", std::move(hints)}};
}

std::string TUVHintInfoSystem::ToJsonText() const { return JsonText(ToJson()); }

bool TUVHintInfoSystem::SaveToFile(const std::filesystem::path& file) const { return WriteTextFile(file, ToJsonText()); }
